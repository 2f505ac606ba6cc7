#pragma once

#include "platform/scene/scene_component.h"

// The back key: on Android the app goes to the background (the process lives on); elsewhere it quits.
class QuitGame : public Component<QuitGame> {
 public:
  void Update() override;
};
