#pragma once

#include "platform/scene/scene_component.h"

// Removes its object a while after it appears, or, with `hideObject`, hides it again and again.
class DestroyByTime : public Component<DestroyByTime> {
 public:
  bool hideObject = false;
  float destroyTime = 3;
  float elapsedTime = 0;

  void Start() override;
  void FixedUpdate() override;
  void SetTime(float time) { destroyTime = time; }
};
