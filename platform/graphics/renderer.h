#pragma once

#include "platform/graphics/material.h"
#include "platform/scene/scene_component.h"

// What every drawn thing in the world has: a material and a drawing order (higher draws on top).
// Code that changes the textures of "every renderer under an object" holds Ref<Renderer>.
class Renderer : public SceneComponent {
 public:
  Material material;
  int sortingOrder = 0;

  bool DrawnInWorld() const override { return true; }
};
