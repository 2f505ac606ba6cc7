#include "ui/quit_game.h"

#include <string>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/device/java_bridge.h"
#include "platform/input/input_state.h"
#include "platform/scene/engine.h"

void QuitGame::Update() {
  if (!Input::GetBackKeyUp()) return;
  Device& device = Engine::Current().device();
  if (device.backKeyQuitsApp) {
    device.quitRequested = true;
    return;
  }
  try {
    const JavaObject activity = JavaClass(kJavaPlayerClass).GetStatic<JavaObject>("currentActivity");
    activity.Call<bool>("moveTaskToBack", true);
  } catch (const JavaException& error) {
    Log::Error(std::string("QuitGame: ") + error.what());
  }
}
