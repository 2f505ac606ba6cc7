#include "platform/sdl/window_keys.h"

WindowKeyAction ActionOfKey(SDL_Keycode key, bool fullscreen, bool overlayCovers) {
  switch (key) {
    case SDLK_F11: return WindowKeyAction::ToggleFullscreen;
    case SDLK_ESCAPE:
      if (fullscreen) return WindowKeyAction::LeaveFullscreen;
      [[fallthrough]];
    case SDLK_AC_BACK: return overlayCovers ? WindowKeyAction::BackToOverlay : WindowKeyAction::BackKey;
    default: return WindowKeyAction::None;
  }
}
