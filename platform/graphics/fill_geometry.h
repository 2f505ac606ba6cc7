#pragma once

#include <vector>

#include "platform/core/math_types.h"
#include "platform/gui/ui_image.h"

// The part of a filled image that shows, in fractions of the image (0..1 each way, origin bottom left).
namespace fill_geometry {

// Horizontal fills grow from the left, vertical ones from the bottom: the shown part as a rectangle
// {x, y, width, height} in fractions.
struct Fraction {
  float x = 0;
  float y = 0;
  float width = 1;
  float height = 1;
};
Fraction Linear(UIImage::FillMethod method, float amount);

// A radial 360 fill sweeps clockwise from the bottom, around the centre: the shown part as a fan, its
// first point the centre, then the points on the image's edge in sweep order (corners included). Empty
// when nothing shows.
std::vector<Vec2> RadialFan(float amount);

}  // namespace fill_geometry
