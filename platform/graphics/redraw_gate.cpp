/*
 * Remembers the scene's visual version and the screen size at the last recorded draw, and reports
 * a possible change until a first draw is recorded.
 */
#include "platform/graphics/redraw_gate.h"

#include "platform/device/device.h"
#include "platform/scene/scene.h"

bool RedrawGate::MayHaveChanged(const Scene& scene, const Device& device) const {
  return !drawn_ || scene.visualVersion() != version_ || device.screenWidth != width_ || device.screenHeight != height_;
}

void RedrawGate::Drawn(const Scene& scene, const Device& device) {
  drawn_ = true;
  version_ = scene.visualVersion();
  width_ = device.screenWidth;
  height_ = device.screenHeight;
}
