#pragma once

#include "platform/core/math_types.h"
#include "platform/scene/scene_component.h"

// A rectangle in interface units: lower-left corner and size.
struct UIRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  friend bool operator==(UIRect a, UIRect b) = default;
};

// Layout of an interface element inside its parent's rectangle: anchors (fractions of the parent),
// the pivot (fraction of its own size), the pivot's offset from the anchors, and the size beyond the
// anchors' span. The margins (offsetMin, offsetMax) are another view of the same values.
class RectTransform : public Component<RectTransform> {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  // Lower-left corner relative to the lower-left anchor.
  Vec2 offsetMin() const;
  // Upper-right corner relative to the upper-right anchor.
  Vec2 offsetMax() const;
  // Moves one corner and keeps the other in place.
  void SetOffsetMin(Vec2 offset);
  void SetOffsetMax(Vec2 offset);

  // The element's rectangle when its parent's rectangle is `parent`.
  UIRect RectIn(UIRect parent) const;
};
