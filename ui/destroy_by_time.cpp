#include "ui/destroy_by_time.h"

#include "platform/engine.h"
#include "ui/timer.h"

void DestroyByTime::Start() {
  if (hideObject) return;
  Timer::Schedule(*this, destroyTime, [object = gameObject()] { object.Destroy(); });
}

void DestroyByTime::FixedUpdate() {
  if (!hideObject) return;
  elapsedTime += Time::fixedDeltaTime();
  if (elapsedTime >= destroyTime) {
    gameObject().SetActive(false);
    elapsedTime = 0;
  }
}
