#pragma once

#include "platform/scene/scene_component.h"

// Asks the device to keep the screen awake while a game is in play (begun, not paused, not over) and the
// player's switch is on; the device takes its lock only while the screen shows as well (ScreenWake).
class ScreenAwake : public Component<ScreenAwake> {
 public:
  static bool Wanted();

  void Update() override;
};
