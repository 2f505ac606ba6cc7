/*
 * Turns the screen size into a scale, then divides the screen by that scale to get the canvas's
 * own rectangle, so root rectangle times scale covers the screen again.
 */
#include "platform/gui/canvas.h"

#include <algorithm>
#include <cmath>

float Canvas::ScaleFactor(int screenWidth, int screenHeight) const {
  // Keeps the divisions here and in RootRect, and the logarithms, away from zero and negative
  // sizes.
  if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1;
  if (screenMatchMode == ScreenMatchMode::Expand) {
    return std::min(static_cast<float>(screenWidth) / referenceResolution.x,
                    static_cast<float>(screenHeight) / referenceResolution.y);
  }
  // Blended in log space, so halfway between a 2x and a 0.5x fit is 1x.
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  const float byWidth = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
  const float byHeight = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
  // With reference 1080x1920, a 2160x1920 screen and match 0.5, the logs are 1 and 0, giving
  // 2^0.5, about 1.41.
  return std::exp2(byWidth + (byHeight - byWidth) * match);
}

UIRect Canvas::RootRect(int screenWidth, int screenHeight) const {
  const float scale = ScaleFactor(screenWidth, screenHeight);
  return {0, 0, static_cast<float>(screenWidth) / scale, static_cast<float>(screenHeight) / scale};
}
