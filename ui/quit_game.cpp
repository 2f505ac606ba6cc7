#include "ui/quit_game.h"

#include "platform/device/device.h"
#include "platform/scene/engine.h"
#include "platform/input/input_state.h"

void QuitGame::Update() {
  if (!Input::GetBackKeyUp()) return;
  Device& device = Engine::Current().device();
  if (device.backKeyQuitsApp) {
    device.quitRequested = true;
  } else {
    ++device.movedToBackgroundCount;
  }
}
