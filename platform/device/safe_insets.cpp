/*
 * Intersects the window's inset-free area with the game frame and returns it relative to the
 * frame, with y turned upwards.
 */
#include "platform/device/safe_insets.h"

#include <algorithm>

ScreenRect SafeAreaInFrame(const PixelFrame& frame, const SafeInsets& insets, int windowWidth, int windowHeight) {
  const float frameLeft = static_cast<float>(frame.x);
  const float frameTop = static_cast<float>(frame.y);
  const float frameRight = frameLeft + static_cast<float>(frame.width);
  const float frameBottom = frameTop + static_cast<float>(frame.height);
  // Window pixels, y down, clipped to the frame.
  const float left = std::clamp(std::max(insets.left, frameLeft), frameLeft, frameRight);
  // The lower bound is left, so insets that overlap give zero width, not a negative one.
  const float right =
      std::clamp(std::min(static_cast<float>(windowWidth) - insets.right, frameRight), left, frameRight);
  const float top = std::clamp(std::max(insets.top, frameTop), frameTop, frameBottom);
  const float bottom =
      std::clamp(std::min(static_cast<float>(windowHeight) - insets.bottom, frameBottom), top, frameBottom);
  // With the frame's bottom at 2000 and bottom at 1900, y is 100.
  return {left - frameLeft, frameBottom - bottom, right - left, bottom - top};
}
