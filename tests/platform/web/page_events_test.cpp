/*
 * Applies page events to a headless engine and checks what the app's components receive, and
 * whether it comes at once or with the next frame. The components and the keep callback append to
 * one log, so its order shows how their calls interleave.
 */
#include "platform/web/page_events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_engine.h"
#include "platform/input/input_state.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_component.h"
#include "tests/kit/test_services.h"

namespace {

// AddComponent passes the components no arguments, so they reach the running test's log through
// this pointer, which the fixture sets before creating them.
std::vector<std::string>* calls = nullptr;

class LifecycleRecorder : public Component<LifecycleRecorder> {
 public:
  void OnApplicationFocus(bool hasFocus) override { calls->push_back(hasFocus ? "focus" : "blur"); }
  void OnApplicationPause(bool paused) override { calls->push_back(paused ? "pause" : "resume"); }
};

class BackKeyProbe : public Component<BackKeyProbe> {
 public:
  // The key is polled, so a press shows up in the log only when a frame runs.
  void Update() override {
    if (Input::GetBackKeyDown()) calls->push_back("back");
  }
};

struct PageEventsTest : ::testing::Test {
  PageEventsTest() {
    calls = &log;
    SceneObject object = SceneObject::Create("app");
    object.AddComponent<LifecycleRecorder>();
    object.AddComponent<BackKeyProbe>();
    headless.Step();
  }
  ~PageEventsTest() override { calls = nullptr; }

  void Apply(PageEvent event) {
    ApplyPageEvent(headless.engine(), event, [this] { log.push_back("keep"); });
  }

  // Declared before the engine, so the log is destroyed after it.
  std::vector<std::string> log;
  HeadlessEngine headless{TestServices()};
};

// A phone's order: the focus goes before the pause and comes back after it; what must be kept is kept
// at once, since a hidden or closing page may never run another frame.
TEST_F(PageEventsTest, EachEventReachesTheAppAtOnceInAPhonesOrder) {
  struct Case {
    PageEvent event;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {PageEvent::Hidden, {"blur", "pause", "keep"}},
      {PageEvent::Shown, {"resume", "focus"}},
      {PageEvent::Closing, {"keep"}},
      {PageEvent::Back, {}},
  };
  // No frame is stepped here, which is why Back expects an empty list.
  for (const Case& test : cases) {
    SCOPED_TRACE(static_cast<int>(test.event));
    log.clear();
    Apply(test.event);
    EXPECT_EQ(log, test.calls);
  }
}

TEST_F(PageEventsTest, BackIsTheBackKeyOfTheNextFrameOnly) {
  Apply(PageEvent::Back);
  EXPECT_TRUE(log.empty());
  headless.Step();
  EXPECT_EQ(log, std::vector<std::string>{"back"});
  headless.Step();
  // The log isn't cleared between the steps, so a key still down in the second frame would leave
  // two entries.
  EXPECT_EQ(log, std::vector<std::string>{"back"});
}

}  // namespace
