/*
 * Runs one backend and engine through a sequence of key presses and checks, after each, the
 * window's full screen state and whether the game got a back key. Keys are pushed onto SDL's
 * queue, polled through the backend and read once the engine's input begins a frame. The rows
 * share the backend, so each starts in the window state the last one left.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/real_time_clock.h"
#include "platform/graphics/draw_list.h"
#include "platform/input/input_state.h"
#include "platform/scene/engine.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_overlay.h"
#include "tests/kit/scoped_env.h"
#include "tests/kit/test_services.h"

namespace {

void PushKey(SDL_Keycode key, bool repeat = false) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  event.key.repeat = repeat ? 1 : 0;
  SDL_PushEvent(&event);
}

// One switch answers for presses, releases and the back key, so a row can cover the game or leave
// it open.
class Page final : public SdlOverlay {
 public:
  bool covers = false;
  bool TakePress(Vec2) override { return covers; }
  bool TakeRelease(Vec2) override { return covers; }
  bool TakeBack() override { return covers; }
  void AddItems(std::vector<DrawItem>&, const Device&) override {}
};

// The keys as the window hears them: F11 switches full screen, Escape leaves it and only then reaches the
// game as its back key, a held key's repeats do nothing more, and an ad page keeps the key from the game.
TEST(SdlBackendKeysTest, FullScreenKeysAndTheBackKey) {
  // Must come before the backend opens, since SDL picks its video driver from the environment
  // then.
  ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
  ManualRealTimeClock clock;
  SdlBackend::Options options;
  options.width = 64;
  options.height = 64;
  options.fixedClock = &clock;
  std::string error;
  std::unique_ptr<SdlBackend> backend = SdlBackend::Open(options, error);
  if (!backend) GTEST_SKIP() << "no window without a display here: " << error;
  Engine engine(std::make_unique<ManualRealTimeClock>(), TestServices());
  Page page;
  backend->SetOverlay(&page);

  // The order of rows matters: F11 turns full screen on, its repeat leaves it on, Escape turns it
  // off without a back key, and F11 twice goes on and off again within one poll.
  struct Frame {
    const char* what;
    void (*keys)();
    bool covered;
    bool fullscreen;
    bool backKey;
  };
  // clang-format off
  const Frame frames[] = {
      {"Escape in a window",          [] { PushKey(SDLK_ESCAPE); },                      false, false, true},
      {"F11",                         [] { PushKey(SDLK_F11); },                         false, true,  false},
      {"F11 held down",               [] { PushKey(SDLK_F11, true); },                   false, true,  false},
      {"Escape in full screen",       [] { PushKey(SDLK_ESCAPE); },                      false, false, false},
      {"F11 twice",                   [] { PushKey(SDLK_F11); PushKey(SDLK_F11); },      false, false, false},
      {"Escape held down",            [] { PushKey(SDLK_ESCAPE, true); },                false, false, false},
      {"Escape over an ad page",      [] { PushKey(SDLK_ESCAPE); },                      true,  false, false},
      {"the phone's back key",        [] { PushKey(SDLK_AC_BACK); },                     false, false, true},
  };
  // clang-format on
  for (const Frame& frame : frames) {
    // Set before polling, because the overlay is asked while the queued keys are handled.
    page.covers = frame.covered;
    frame.keys();
    backend->PollEvents(engine);
    engine.input().BeginFrame();
    EXPECT_EQ(backend->fullscreen(), frame.fullscreen) << frame.what;
    EXPECT_EQ(engine.input().backKeyThisFrame(), frame.backKey) << frame.what;
  }
  // The page is destroyed before the backend, having been declared later, so it is detached first.
  backend->SetOverlay(nullptr);
}

}  // namespace
