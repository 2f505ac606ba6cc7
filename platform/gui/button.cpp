#include "platform/gui/button.h"

#include <cassert>

#include "platform/gui/canvas_group.h"

void Button::AddListener(std::function<void()> listener) {
  assert(listener && "a button listener must be callable");
  listeners_.push_back(std::move(listener));
}

void Button::RemoveAllListeners() { listeners_.clear(); }

bool Button::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(gameObject()); }

bool Button::Click() {
  if (!isActiveAndEnabled() || !IsInteractable()) return false;
  // A listener may add or remove listeners; this click runs the ones there were when it began.
  std::vector<std::function<void()>> listeners = listeners_;
  for (auto& listener : listeners) listener();
  return true;
}
