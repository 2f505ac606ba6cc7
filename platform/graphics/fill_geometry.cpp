#include "platform/graphics/fill_geometry.h"

#include <algorithm>
#include <cmath>

namespace fill_geometry {

namespace {

constexpr float kTurn = 6.28318530718f;

// Where a ray from the centre at `angle` (clockwise from straight down) leaves the unit square.
Vec2 EdgePoint(float angle) {
  const float dx = -std::sin(angle);
  const float dy = -std::cos(angle);
  const float reach = 0.5f / std::max(std::fabs(dx), std::fabs(dy));
  return {0.5f + dx * reach, 0.5f + dy * reach};
}

}  // namespace

Fraction Linear(UIImage::FillMethod method, float amount) {
  const float shown = std::clamp(amount, 0.0f, 1.0f);
  if (method == UIImage::FillMethod::Horizontal) return {0, 0, shown, 1};
  if (method == UIImage::FillMethod::Vertical) return {0, 0, 1, shown};
  return {};
}

std::vector<Vec2> RadialFan(float amount) {
  const float shown = std::clamp(amount, 0.0f, 1.0f);
  if (shown <= 0) return {};
  const float end = shown * kTurn;
  std::vector<Vec2> fan{{0.5f, 0.5f}, EdgePoint(0)};
  // The corners lie at 45 degrees past each eighth of the turn, starting from the bottom.
  for (int corner = 0; corner < 4; ++corner) {
    const float angle = kTurn / 8 + static_cast<float>(corner) * kTurn / 4;
    if (angle >= end) break;
    fan.push_back(EdgePoint(angle));
  }
  fan.push_back(EdgePoint(end));
  return fan;
}

}  // namespace fill_geometry
