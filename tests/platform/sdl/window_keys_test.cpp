/*
 * Runs pairs of a key and a full-screen flag through ActionOfKey and compares the action it picks
 * for each.
 */
#include "platform/sdl/window_keys.h"

#include <gtest/gtest.h>

namespace {

// Of the keys tried in both states, only Escape depends on the flag: BackKey in a window,
// LeaveFullscreen in full screen. F11 toggles either way, and SDLK_AC_BACK stays the back key even
// in full screen.
TEST(WindowKeysTest, F11SwitchesFullScreenAndEscapeLeavesItBeforeItIsTheBackKey) {
  using Action = WindowKeyAction;
  struct Case {
    const char* what;
    SDL_Keycode key;
    bool fullscreen;
    Action action;
  };
  // clang-format off
  const Case cases[] = {
      {"F11 in a window",                 SDLK_F11,     false, Action::ToggleFullscreen},
      {"F11 in full screen",              SDLK_F11,     true, Action::ToggleFullscreen},
      {"Escape in a window",              SDLK_ESCAPE,  false, Action::BackKey},
      {"Escape in full screen",           SDLK_ESCAPE,  true, Action::LeaveFullscreen},
      {"the phone's back key",            SDLK_AC_BACK, false, Action::BackKey},
      {"the phone's back key, full",      SDLK_AC_BACK, true, Action::BackKey},
      {"another key",                     SDLK_a,       true, Action::None},
      {"F10",                             SDLK_F10,     false, Action::None},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(ActionOfKey(c.key, c.fullscreen), c.action) << c.what;
}

}  // namespace
