#pragma once

#include "platform/core/math_types.h"
#include "platform/gui/graphic.h"

// A box filled with a vertical gradient, `color` at its top edge to `bottomColor` at its bottom edge. A
// full-screen backdrop drawn this way needs no picture of the screen's size.
class UIGradient : public Component<UIGradient, Graphic> {
 public:
  Color bottomColor;
};
