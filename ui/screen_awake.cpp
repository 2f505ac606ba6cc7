/*
 * Tells the device every frame whether the screen should stay on, from the game's state and a kept
 * copy of the switch.
 */
#include "ui/screen_awake.h"

#include "game/playing_controller.h"
#include "platform/device/device.h"
#include "platform/scene/engine.h"
#include "ui/device_switch.h"

void ScreenAwake::Update() {
  const PlayingController* game = PlayingController::instance.get();
  const bool inPlay = game && game->GameInPlay();
  if (inPlay && (!inPlay_ || switchRead_ != DeviceSwitches::Changes())) {
    switchRead_ = DeviceSwitches::Changes();
    switchOn_ = DeviceSwitches::On(DeviceSwitch::KeepScreenAwake);
  }
  // Updated after the test above, which needs the previous frame's value to notice play beginning.
  inPlay_ = inPlay;
  Engine::Current().device().screenWake.SetWanted(inPlay && switchOn_);
}
