#pragma once

#include <vector>

#include "platform/gui/button.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_object.h"

// The back key. On Android the app goes to the background (the process lives on). On the desktop
// (Escape) it goes back one step from wherever the player is, as the phone's back key does in an app:
// it closes the popup on top, pauses a game in play, and on the menu asks whether to quit.
class QuitGame : public Component<QuitGame> {
 public:
  // While `screen` shows, the back key presses `button` (when it can be pressed). Without a button it
  // asks whether to quit.
  struct BackStep {
    SceneObject screen;
    Ref<Button> button;
  };
  // The topmost screens first: the first one that shows takes the key, and nothing under it does.
  std::vector<BackStep> backSteps;
  // "Quit the game?", with its own buttons.
  SceneObject quitPopup;

  void Update() override;
  // The quit popup's quit button: the app ends as when its window is closed.
  void OnEventQuit();

 private:
  void StepBack();
};
