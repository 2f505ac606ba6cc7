#pragma once

#include "platform/content_id.h"
#include "platform/math_types.h"
#include "platform/renderer.h"

// An image drawn in the world at its object's transform, tinted by `color` (alpha included).
class SpriteRenderer : public Component<SpriteRenderer, Renderer> {
 public:
  SpriteId sprite;
  Color color;
  bool flipX = false;
  bool flipY = false;
};
