#pragma once

#include <SDL.h>

// What a key pressed in the window does before the game sees anything.
enum class WindowKeyAction {
  None,
  ToggleFullscreen,
  LeaveFullscreen,
  BackKey,
};

// F11 switches full screen; Escape leaves full screen first and is the back key after that, as a phone's
// back key (which SDL reports as AC_BACK) always is.
WindowKeyAction ActionOfKey(SDL_Keycode key, bool fullscreen);
