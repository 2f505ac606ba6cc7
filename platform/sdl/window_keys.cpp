/*
 * Picks the action by a switch alone and keeps no state, so the caller passes the current
 * fullscreen flag.
 */
#include "platform/sdl/window_keys.h"

WindowKeyAction ActionOfKey(SDL_Keycode key, bool fullscreen) {
  switch (key) {
    case SDLK_F11: return WindowKeyAction::ToggleFullscreen;
    case SDLK_ESCAPE:
      if (fullscreen) return WindowKeyAction::LeaveFullscreen;
      [[fallthrough]];
    case SDLK_AC_BACK: return WindowKeyAction::BackKey;
    default: return WindowKeyAction::None;
  }
}
