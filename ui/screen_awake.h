#pragma once

#include <cstdint>

#include "platform/scene/scene_component.h"

// Asks the device to keep the screen awake while a game is in play (begun, not paused, not over) and the
// player's switch is on; the device takes its lock only while the screen shows as well (ScreenWake).
class ScreenAwake : public Component<ScreenAwake> {
 public:
  void Update() override;

 private:
  // The switch as read when play began or when it last changed: a read is a query of the store, too
  // dear for every frame.
  bool inPlay_ = false;
  bool switchOn_ = false;
  std::uint64_t switchRead_ = 0;
};
