#pragma once

#include <vector>

#include "platform/core/math_types.h"
#include "platform/graphics/draw_list.h"

class Device;

// Something the window draws over the scene that is not part of it (a simulated ad's page, a banner),
// given the presses first while it covers the screen. Main thread only.
class SdlOverlay {
 public:
  virtual ~SdlOverlay() = default;

  // Whether it covers the screen now: presses then reach it and not the game.
  virtual bool Covers() const = 0;
  // A press at a screen point (pixels, origin bottom left) while it covers the screen.
  virtual void Press(Vec2 screen) = 0;
  // Adds what it shows now, on top of the scene's items.
  virtual void AddItems(std::vector<DrawItem>& items, const Device& device) = 0;
};
