#include "ui/destroy_by_time.h"

#include "platform/animation/tween.h"
#include "platform/scene/engine.h"

void DestroyByTime::Start() {
  if (hideObject) return;
  // Not a routine of this component: the removal must happen even if the effect is hidden meanwhile.
  Tween::DelayedCall(destroyTime, [object = gameObject()] {
    if (object) object.Destroy();
  });
}

void DestroyByTime::FixedUpdate() {
  if (!hideObject) return;
  elapsedTime += Time::fixedDeltaTime();
  if (elapsedTime >= destroyTime) {
    gameObject().SetActive(false);
    elapsedTime = 0;
  }
}
