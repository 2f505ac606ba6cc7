#include "ui/quit_game.h"

#include "platform/device.h"
#include "platform/engine.h"
#include "platform/input_state.h"

void QuitGame::Update() {
  if (!Input::GetBackKeyUp()) return;
  Device& device = Engine::Current().device();
  if (device.backKeyQuitsApp) {
    device.quitRequested = true;
  } else {
    ++device.movedToBackgroundCount;
  }
}
