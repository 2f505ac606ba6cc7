/*
 * Compares the device's size with the last one seen each frame; a difference notifies the
 * registered components and starts a span of per-frame calls.
 */
#include "ui/multiple_window.h"

#include <cstddef>

#include "platform/device/device.h"
#include "platform/scene/engine.h"

Ref<MultipleWindow> MultipleWindow::instance;

namespace {

// Exists for its initialiser's side effect: registering the reset that clears the static instance.
const bool resetRegistered = [] {
  Engine::RegisterStaticReset([] { MultipleWindow::instance = {}; });
  return true;
}();

}  // namespace

void MultipleWindow::Awake() {
  instance = Ref<MultipleWindow>(this);
  const Device& device = Engine::Current().device();
  // Starting from the present size keeps the first Update from taking it for a change.
  currentWidth = device.screenWidth;
  currentHeight = device.screenHeight;
}

void MultipleWindow::Update() {
  const Device& device = Engine::Current().device();
  if (device.screenWidth != currentWidth || device.screenHeight != currentHeight) {
    currentWidth = device.screenWidth;
    currentHeight = device.screenHeight;
    // By index: a component may register another one from its hook.
    for (std::size_t i = 0; i < windows.size(); ++i) {
      if (Ref<IWindowChangeAction> window = windows[i]) window->WindowChangeStart();
    }
    // A change at 10 s with a duration of 1 keeps the calls going until 11 s; another at 10.5 s
    // extends them to 11.5 s.
    beginUpdate = Time::time() + durationUpdate;
  }
  if (Time::time() > beginUpdate) return;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (Ref<IWindowChangeAction> window = windows[i]) window->WindowChangeUpdate();
  }
}

void MultipleWindow::AddWindowChange(IWindowChangeAction& window) {
  windows.push_back(Ref<IWindowChangeAction>(&window));
}
