#include "platform/sdl/window_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowKeysTest, F11SwitchesFullScreenAndEscapeLeavesItBeforeItIsTheBackKey) {
  using Action = WindowKeyAction;
  struct Case {
    const char* what;
    SDL_Keycode key;
    bool fullscreen;
    bool overlay;
    Action action;
  };
  // clang-format off
  const Case cases[] = {
      {"F11 in a window",                 SDLK_F11,     false, false, Action::ToggleFullscreen},
      {"F11 in full screen",              SDLK_F11,     true,  false, Action::ToggleFullscreen},
      {"F11 over an ad page",             SDLK_F11,     false, true,  Action::ToggleFullscreen},
      {"Escape in a window",              SDLK_ESCAPE,  false, false, Action::BackKey},
      {"Escape in full screen",           SDLK_ESCAPE,  true,  false, Action::LeaveFullscreen},
      {"Escape in full screen over an ad", SDLK_ESCAPE, true,  true,  Action::LeaveFullscreen},
      {"Escape over an ad page",          SDLK_ESCAPE,  false, true,  Action::BackToOverlay},
      {"the phone's back key",            SDLK_AC_BACK, false, false, Action::BackKey},
      {"the phone's back key, full",      SDLK_AC_BACK, true,  false, Action::BackKey},
      {"the phone's back key over an ad", SDLK_AC_BACK, true,  true,  Action::BackToOverlay},
      {"another key",                     SDLK_a,       true,  false, Action::None},
      {"F10",                             SDLK_F10,     false, false, Action::None},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(ActionOfKey(c.key, c.fullscreen, c.overlay), c.action) << c.what;
}

}  // namespace
