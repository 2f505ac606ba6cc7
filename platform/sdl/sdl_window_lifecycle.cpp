#include "platform/sdl/sdl_window_lifecycle.h"

std::vector<SdlWindowLifecycle::Call> SdlWindowLifecycle::OnWindowEvent(Uint8 event) {
  std::vector<Call> calls;
  const bool visibility = event == SDL_WINDOWEVENT_HIDDEN || event == SDL_WINDOWEVENT_SHOWN;
  if (visibility && !hiddenIsBackground_) return calls;
  switch (event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (focused_) calls.push_back(Call::FocusLost);
      focused_ = false;
      focusLeftWithTheWindow_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      // Focus reaching a window still taken for minimised means it is back, whichever event came first.
      if (background_) calls.push_back(Call::Resumed);
      if (!focused_) calls.push_back(Call::FocusGained);
      background_ = false;
      focused_ = true;
      focusLeftWithTheWindow_ = false;
      break;
    case SDL_WINDOWEVENT_HIDDEN:
    case SDL_WINDOWEVENT_MINIMIZED:
      if (background_) break;
      // As on a phone, an app sent to the background loses its focus first.
      focusLeftWithTheWindow_ = focused_;
      if (focused_) calls.push_back(Call::FocusLost);
      calls.push_back(Call::Paused);
      focused_ = false;
      background_ = true;
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
      if (!background_) break;
      calls.push_back(Call::Resumed);
      // A focus taken away by the window's going comes back with it; one lost to another window comes
      // back with its own event, if the window gets it.
      if (focusLeftWithTheWindow_) calls.push_back(Call::FocusGained);
      focused_ = focused_ || focusLeftWithTheWindow_;
      focusLeftWithTheWindow_ = false;
      background_ = false;
      break;
    default: break;
  }
  return calls;
}
