#pragma once

#include "platform/core/math_types.h"
#include "platform/gui/rect_transform.h"
#include "platform/scene/scene_component.h"

// The root of an interface drawn over the whole screen. Its elements are laid out in canvas units, at
// a scale chosen from the reference resolution: matching its width (match 0) or height (match 1), or a
// blend of the two; or expanding the canvas so the whole reference rectangle fits the screen.
// Canvases draw, and take touches, in sorting order, the highest on top.
class Canvas : public Component<Canvas> {
 public:
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

  Vec2 referenceResolution{1080, 1920};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;
  int sortingOrder = 0;

  // Screen pixels per canvas unit on a screen of that size.
  float ScaleFactor(int screenWidth, int screenHeight) const;
  // The canvas's own rectangle, in canvas units, on a screen of that size.
  UIRect RootRect(int screenWidth, int screenHeight) const;
};
