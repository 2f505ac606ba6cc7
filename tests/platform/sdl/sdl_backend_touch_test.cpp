#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/input/input_state.h"
#include "platform/scene/engine.h"
#include "platform/sdl/sdl_backend.h"
#include "tests/platform/sdl/dummy_window.h"

namespace {

void PushFinger(Uint32 type, SDL_FingerID finger) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.touchId = 1;
  event.tfinger.fingerId = finger;
  event.tfinger.x = 0.5f;
  event.tfinger.y = 0.5f;
  SDL_PushEvent(&event);
}

// A finger lifted during a frame still counts in it, as on a phone: a release made while a second finger
// touched comes with two touches, so the guards against a second finger see it.
TEST(SdlBackendTouchTest, FingersLiftedDuringAFrameStillCountInIt) {
  DummyWindow window;
  if (!window.backend) GTEST_SKIP() << "no window without a display here: " << window.error;
  SdlBackend* backend = window.backend.get();
  Engine& engine = window.engine;

  struct Frame {
    const char* what;
    void (*events)();
    int touches;
  };
  // clang-format off
  const Frame frames[] = {
      {"one finger down", [] { PushFinger(SDL_FINGERDOWN, 1); }, 1},
      {"a second finger down", [] { PushFinger(SDL_FINGERDOWN, 2); }, 2},
      {"both lifted together", [] { PushFinger(SDL_FINGERUP, 1); PushFinger(SDL_FINGERUP, 2); }, 2},
      {"nothing on the screen", [] {}, 0},
      {"a tap within one frame", [] { PushFinger(SDL_FINGERDOWN, 3); PushFinger(SDL_FINGERUP, 3); }, 1},
      {"an unknown finger lifted", [] { PushFinger(SDL_FINGERUP, 9); }, 0},
  };
  // clang-format on
  for (const Frame& frame : frames) {
    frame.events();
    backend->PollEvents(engine);
    engine.input().BeginFrame();
    EXPECT_EQ(engine.input().touchCount(), frame.touches) << frame.what;
  }
}

void PushMouseButton(Uint32 type, Uint32 which) {
  SDL_Event event{};
  event.type = type;
  event.button.which = which;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = 10;
  event.button.y = 10;
  SDL_PushEvent(&event);
}

// The page tells of a cancelled touch before SDL lifts it as a plain release: the pointer the touch drove
// is then cancelled, not released; the mouse's own buttons, and the touches of later frames, are released.
TEST(SdlBackendTouchTest, ATouchThePageCancelledCancelsThePointerInsteadOfReleasingIt) {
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
  const auto frame = [&] {
    backend->PollEvents(engine);
    engine.input().BeginFrame();
  };

  struct Case {
    const char* what;
    Uint32 which;
    bool pageCancelled;
    bool pointerCancelled;
  };
  for (const Case& test : {Case{"a cancelled touch", SDL_TOUCH_MOUSEID, true, true},
                           Case{"a lifted touch", SDL_TOUCH_MOUSEID, false, false},
                           Case{"the mouse while a touch is cancelled", 0, true, false}}) {
    PushMouseButton(SDL_MOUSEBUTTONDOWN, test.which);
    frame();
    ASSERT_TRUE(engine.input().pointerHeld()) << test.what;
    if (test.pageCancelled) backend->CancelTouches();
    PushMouseButton(SDL_MOUSEBUTTONUP, test.which);
    frame();
    EXPECT_EQ(engine.input().pointerCancelledThisFrame(), test.pointerCancelled) << test.what;
    EXPECT_EQ(engine.input().pointerReleasedThisFrame(), !test.pointerCancelled) << test.what;
    EXPECT_FALSE(engine.input().pointerHeld()) << test.what;
  }
}

}  // namespace
