/*
 * Centres the widest allowed portrait frame in a window that is too wide for it.
 */
#include "platform/device/portrait_frame.h"

#include <cmath>

PixelFrame PortraitFrame(int windowWidth, int windowHeight, float widestPortrait) {
  if (windowWidth <= 0 || windowHeight <= 0) return {0, 0, windowWidth, windowHeight};
  const int widest = static_cast<int>(std::lround(static_cast<double>(windowHeight) * widestPortrait));
  if (windowWidth <= widest) return {0, 0, windowWidth, windowHeight};
  // A 1920x1080 window at 3/4 gives width 810 and x 555.
  return {(windowWidth - widest) / 2, 0, widest, windowHeight};
}
