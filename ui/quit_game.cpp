/*
 * Acts when the back key is released: depending on the device, it either walks the authored
 * screens or asks Android to move the task to the background.
 */
#include "ui/quit_game.h"

#include <string>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/device/java_bridge.h"
#include "platform/input/input_state.h"
#include "platform/scene/engine.h"

void QuitGame::Update() {
  if (!Input::GetBackKeyUp()) return;
  if (Engine::Current().device().backKeyQuitsApp) {
    StepBack();
    return;
  }
  try {
    const JavaObject activity = JavaClass(kJavaPlayerClass).GetStatic<JavaObject>("currentActivity");
    // True makes the call work even if this activity is not the root of its task.
    activity.Call<bool>("moveTaskToBack", true);
  } catch (const JavaException& error) {
    Log::Error(std::string("QuitGame: ") + error.what());
  }
}

void QuitGame::StepBack() {
  for (const BackStep& step : backSteps) {
    if (!step.screen || !step.screen.activeInHierarchy()) continue;
    // A button the player could not press now (locked during the lesson or a sweep) is not pressed either.
    if (step.button) {
      step.button->Click();
    } else if (quitPopup) {
      quitPopup.SetActive(true);
    }
    // The walk ends here even if the click had no effect, so no screen further down the list
    // reacts.
    return;
  }
}

void QuitGame::OnEventQuit() { Engine::Current().device().quitRequested = true; }
