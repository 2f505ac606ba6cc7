#pragma once

#include <SDL.h>

#include <vector>

// The window's events as the app's lifecycle hears them, as a desktop user expects: a minimised or hidden
// window is an app in the background (paused, like a phone's app sent home), while a window that loses
// focus to another one only loses focus. Leaving and coming back from the background come in a phone's
// order: focus lost, then paused; resumed, then focused.
class SdlWindowLifecycle {
 public:
  enum class Call { FocusLost, FocusGained, Paused, Resumed };

  // Without `hiddenIsBackground` a hidden or shown window changes nothing: in the browser the page reports
  // its own visibility, at once, while the canvas's copy of it arrives with the next frame, too late.
  explicit SdlWindowLifecycle(bool hiddenIsBackground = true) : hiddenIsBackground_(hiddenIsBackground) {}

  // The lifecycle calls that one window event (an SDL_WINDOWEVENT_… id) makes, in order; none when it
  // changes nothing the app knows of.
  std::vector<Call> OnWindowEvent(Uint8 event);

  bool focused() const { return focused_; }
  bool background() const { return background_; }

 private:
  bool hiddenIsBackground_;
  // The app starts in the foreground with focus, as the toolkit assumes.
  bool focused_ = true;
  bool background_ = false;
  // The window went to the background while it had the focus.
  bool focusLeftWithTheWindow_ = false;
};
