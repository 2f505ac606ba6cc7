#pragma once

#include "platform/core/content_id.h"
#include "platform/core/math_types.h"
#include "platform/graphics/renderer.h"

// An image drawn in the world at its object's transform, tinted by `color` (alpha included).
class SpriteRenderer : public Component<SpriteRenderer, Renderer> {
 public:
  SpriteId sprite;
  Color color;
  bool flipX = false;
  bool flipY = false;
  // Its edges land on the nearest pixels, as an interface box's do, so the pieces of a picture cut in
  // parts meet without a step between them. Otherwise its size is kept whole and its corner rounded,
  // so a sprite that slides keeps one size.
  bool snapEdges = false;
};
