#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/scene/scene_component.h"

// An interface button. A click (from the pointer, or Click() from code and tests) runs the listeners in
// the order they were added, when the button can be used: interactable, enabled, on an active object,
// and not switched off by a group above it.
class Button : public Component<Button> {
 public:
  bool interactable = true;

  void AddListener(std::function<void()> listener);
  void RemoveAllListeners();
  // Returns whether the listeners ran.
  bool Click();
  bool IsInteractable() const;
  std::size_t listenerCount() const { return listeners_.size(); }

 private:
  std::vector<std::function<void()>> listeners_;
};
