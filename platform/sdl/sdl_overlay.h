#pragma once

#include <vector>

#include "platform/core/math_types.h"
#include "platform/graphics/draw_list.h"

class Device;

// Something the window draws over the scene that is not part of it (a simulated ad's page, a banner),
// asked first about every press, release and back key. Main thread only.
class SdlOverlay {
 public:
  virtual ~SdlOverlay() = default;

  // A press at a screen point (pixels, origin bottom left); true when it takes it, and the game then
  // sees neither the press nor its release.
  virtual bool TakePress(Vec2 screen) = 0;
  // The release of the pointer; true when it ends a press this took.
  virtual bool TakeRelease(Vec2 screen) = 0;
  // The back key; true when it takes it.
  virtual bool TakeBack() = 0;
  // Adds what it shows now, on top of the scene's items.
  virtual void AddItems(std::vector<DrawItem>& items, const Device& device) = 0;
};
