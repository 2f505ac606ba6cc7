#include "ui/screen_awake.h"

#include "game/playing_controller.h"
#include "platform/device/device.h"
#include "platform/scene/engine.h"
#include "ui/device_switch.h"

bool ScreenAwake::Wanted() {
  const PlayingController* game = PlayingController::instance.get();
  return game && game->GameInPlay() && DeviceSwitches::On(DeviceSwitch::KeepScreenAwake);
}

void ScreenAwake::Update() { Engine::Current().device().screenWake.SetWanted(Wanted()); }
