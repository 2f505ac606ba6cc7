/*
 * Drives an SdlBackend with made-up SDL events and checks what reaches the engine, the overlay and
 * the app's lifecycle callbacks. Each test pushes events onto SDL's queue, then polls, which hands
 * them through the backend to the engine and starts a frame. The fixture attaches a counting
 * overlay and a component that writes its callbacks to a shared list. Where no window opens, the
 * tests skip themselves.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/real_time_clock.h"
#include "platform/input/input_state.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_object.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sdl/sdl_overlay.h"
#include "tests/kit/scoped_env.h"
#include "tests/kit/test_services.h"

namespace {

// The recorder writes through this without a null check, so the fixture points it at its own list
// before the component exists.
std::vector<std::string>* heard = nullptr;

class LifecycleRecorder : public Component<LifecycleRecorder> {
 public:
  void OnApplicationFocus(bool hasFocus) override { heard->push_back(hasFocus ? "focus" : "blur"); }
  void OnApplicationPause(bool paused) override { heard->push_back(paused ? "pause" : "resume"); }
};

// An overlay that takes what it is told to take, and counts what it is asked.
class FakeOverlay final : public SdlOverlay {
 public:
  bool TakePress(Vec2 /*screen*/) override {
    ++presses;
    return takes;
  }
  bool TakeRelease(Vec2 /*screen*/) override {
    ++releases;
    return takes;
  }
  bool TakeBack() override {
    ++backs;
    return takes;
  }
  void AddItems(std::vector<DrawItem>& /*items*/, const Device& /*device*/) override {}

  bool takes = false;
  int presses = 0;
  int releases = 0;
  int backs = 0;
};

void PushMouse(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.x = 10;
  event.button.y = 10;
  // SDL copies the event into its queue, so the local may go; nothing acts on it until the next
  // poll.
  SDL_PushEvent(&event);
}

void PushEscape() {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&event);
}

void PushWindow(Uint8 change) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = change;
  SDL_PushEvent(&event);
}

class SdlBackendEventsTest : public ::testing::Test {
 protected:
  SdlBackendEventsTest() {
    heard = &calls;
    options.width = 64;
    options.height = 64;
    options.fixedClock = &clock;
    std::string error;
    backend = SdlBackend::Open(options, error);
    // The local error ends with the constructor; this copy lets each test say why it was skipped.
    why = error;
    if (backend) backend->SetOverlay(&overlay);
    SceneObject::Create("app").AddComponent<LifecycleRecorder>();
  }
  ~SdlBackendEventsTest() override {
    // The overlay is declared after the backend and so destroyed before it; detaching here leaves
    // the backend no pointer to a dead overlay.
    if (backend) backend->SetOverlay(nullptr);
    heard = nullptr;
  }

  void Poll() {
    backend->PollEvents(engine);
    // The ThisFrame queries are read after this call, once the polled input belongs to the new
    // frame.
    engine.input().BeginFrame();
  }

  // The dummy driver needs no display and loads no GL library (whose memory outlives the test).
  ScopedEnv driver{"SDL_VIDEODRIVER", "dummy"};
  // Declared before the backend, which is given its address, so it outlives it.
  ManualRealTimeClock clock;
  SdlBackend::Options options;
  std::unique_ptr<SdlBackend> backend;
  std::string why;
  Engine engine{std::make_unique<ManualRealTimeClock>(), TestServices()};
  FakeOverlay overlay;
  std::vector<std::string> calls;
};

// The overlay is asked first about every press, release and back key; what it takes never reaches the
// game, what it leaves does.
TEST_F(SdlBackendEventsTest, TheOverlayIsAskedFirstAboutPressesReleasesAndTheBackKey) {
  if (!backend) GTEST_SKIP() << "no window without a display here: " << why;
  // Clears out whatever opening the window queued, so the checks see only pushed events.
  Poll();
  for (const bool takes : {true, false}) {
    overlay.takes = takes;
    PushMouse(SDL_MOUSEBUTTONDOWN);
    PushEscape();
    Poll();
    EXPECT_EQ(engine.input().pointerPressedThisFrame(), !takes) << takes;
    EXPECT_EQ(engine.input().backKeyThisFrame(), !takes) << takes;
    PushMouse(SDL_MOUSEBUTTONUP);
    Poll();
    EXPECT_EQ(engine.input().pointerReleasedThisFrame(), !takes) << takes;
  }
  // One per pass of the loop: the overlay is asked whether or not it takes the event.
  EXPECT_EQ(overlay.presses, 2);
  EXPECT_EQ(overlay.releases, 2);
  EXPECT_EQ(overlay.backs, 2);
}

// Clicking another window only takes the focus away; minimising sends the app to the background.
TEST_F(SdlBackendEventsTest, WindowEventsReachTheAppsLifecycle) {
  if (!backend) GTEST_SKIP() << "no window without a display here: " << why;
  Poll();
  calls.clear();
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  Poll();
  EXPECT_EQ(calls, (std::vector<std::string>{"blur", "focus"}));
  EXPECT_FALSE(engine.applicationPaused());
  calls.clear();
  // The window has the focus again here, so minimising must report its loss before the pause.
  PushWindow(SDL_WINDOWEVENT_MINIMIZED);
  Poll();
  EXPECT_EQ(calls, (std::vector<std::string>{"blur", "pause"}));
  EXPECT_TRUE(engine.applicationPaused());
  calls.clear();
  PushWindow(SDL_WINDOWEVENT_RESTORED);
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  Poll();
  EXPECT_EQ(calls, (std::vector<std::string>{"resume", "focus"}));
  EXPECT_FALSE(engine.applicationPaused());
}

}  // namespace
