#pragma once

#include "platform/core/math_types.h"
#include "platform/scene/scene_component.h"

// What every drawn interface element has: a tint (alpha included) and whether pointer rays can hit it.
// Code that recolours or fades "the element's graphic" holds Ref<Graphic>.
class Graphic : public SceneComponent {
 public:
  Color color;
  bool raycastTarget = true;
};
