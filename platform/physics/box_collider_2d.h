#pragma once

#include "platform/core/math_types.h"
#include "platform/scene/scene_component.h"

// A box in the 2D physics world, on its object's layer. It takes part only while it is enabled and
// its object is active. It rides on the Rigidbody2D of its object or its nearest ancestor; without
// one it is a static box that follows its object's transform.
class BoxCollider2D : public Component<BoxCollider2D> {
 public:
  // In the object's local units, so the object's scale and rotation apply.
  Vec2 size{1, 1};
  Vec2 offset;
  // Detected by queries but pushes nothing.
  bool isTrigger = false;

  void OnEnable() override;
  void OnDisable() override;
};
