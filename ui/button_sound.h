#pragma once

#include "platform/scene/scene_component.h"

// Makes the button on the same object play the button click.
class ButtonSound : public Component<ButtonSound> {
 public:
  void Start() override;
};
