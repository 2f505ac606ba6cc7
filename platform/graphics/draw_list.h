#pragma once

#include <string>
#include <vector>

#include "platform/core/math_types.h"
#include "platform/gui/rect_transform.h"
#include "platform/gui/ui_image.h"

class Scene;
class Device;

// One thing to draw, in screen pixels with the origin at the bottom left.
struct DrawItem {
  enum class Kind { Sprite, Particle, Image, Gradient, Text, RichText };

  Kind kind = Kind::Sprite;
  // The art name (sprites, images) or the sprite set of inline images (rich text).
  std::string art;
  // World things: the pivot on screen, pixels per world unit (scale included, negative when flipped),
  // rotation in degrees counter-clockwise. Interface things: their rectangle.
  Vec2 centre;
  Vec2 pixelsPerUnit;
  float angle = 0;
  // A sprite placed by its edges rather than by its corner (SpriteRenderer::snapEdges).
  bool snapEdges = false;
  UIRect rect;
  Color color;
  // A gradient's colour at its bottom edge (`color` is its top's).
  Color bottomColor;
  UIImage::ImageType imageType = UIImage::ImageType::Simple;
  UIImage::FillMethod fillMethod = UIImage::FillMethod::Radial360;
  float fillAmount = 1;
  std::string text;
  float fontPixels = 0;

  friend bool operator==(const DrawItem& a, const DrawItem& b) = default;
};

// What a frame shows: the world's renderers by sorting order (ties in creation order) through the main
// camera, then every canvas's active elements in drawing order, tinted by their canvas groups' alpha.
// Built from the scene each frame; a list equal to the last one needs no new frame.
std::vector<DrawItem> BuildDrawList(Scene& scene, const Device& device);

// The product of the alpha of the enabled canvas groups on the object and its ancestors, up to a group
// that ignores its parents.
float GroupAlpha(SceneObject object);
