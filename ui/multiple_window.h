#pragma once

#include <vector>

#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"
#include "ui/i_window_change_action.h"

// Watches the window size and tells the registered components when it changes (rotation, resizing).
class MultipleWindow : public Component<MultipleWindow> {
 public:
  static Ref<MultipleWindow> instance;

  int currentWidth = 0;
  int currentHeight = 0;
  // Game time until which WindowChangeUpdate calls go on; below any game time until the first change.
  float beginUpdate = -1;
  float durationUpdate = 1;
  std::vector<Ref<IWindowChangeAction>> windows;

  void Awake() override;
  void Update() override;

  // Appends; registering twice means being called twice.
  void AddWindowChange(IWindowChangeAction& window);
};
