/*
 * Changes the device's screen size on a headless engine and counts the calls a registered listener
 * gets from MultipleWindow. The fixture steps five frames at the old size first, so a test's first
 * Resize is the first change.
 */
#include "ui/multiple_window.h"

#include <gtest/gtest.h>

#include "platform/device/device.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/scene_object.h"
#include "tests/kit/test_services.h"

namespace {

class CountingWindow : public Component<CountingWindow>, public IWindowChangeAction {
 public:
  void WindowChangeStart() override { ++starts; }
  void WindowChangeUpdate() override { ++updates; }
  int starts = 0;
  int updates = 0;
};

class MultipleWindowTest : public ::testing::Test {
 protected:
  MultipleWindowTest() {
    watcher->AddWindowChange(*window);
    headless.Step(5);
  }

  void Resize(int width, int height) {
    headless.engine().device().screenWidth = width;
    headless.engine().device().screenHeight = height;
  }

  // Declared first, so the engine exists before the two scene objects are created and outlives the
  // references to them.
  HeadlessEngine headless{TestServices()};
  Ref<MultipleWindow> watcher = SceneObject::Create("Windows").AddComponent<MultipleWindow>();
  Ref<CountingWindow> window = SceneObject::Create("Listener").AddComponent<CountingWindow>();
};

TEST_F(MultipleWindowTest, NothingIsCalledWhileTheSizeStays) {
  EXPECT_EQ(MultipleWindow::instance, watcher);
  EXPECT_EQ(window->starts, 0);
  EXPECT_EQ(window->updates, 0);
}

TEST_F(MultipleWindowTest, AChangeCallsStartOnceThenUpdateEveryFrameForTheDuration) {
  watcher->durationUpdate = 0.5f;
  Resize(2340, 1080);
  headless.Step();
  EXPECT_EQ(window->starts, 1);
  EXPECT_EQ(window->updates, 1);
  headless.RunSeconds(0.4);
  // One update from the single step and 24 from 0.4 s at 60 frames a second.
  EXPECT_EQ(window->updates, 25);
  headless.RunSeconds(0.2);
  const int updatesAfterTheDuration = window->updates;
  headless.RunSeconds(1);
  EXPECT_EQ(window->updates, updatesAfterTheDuration);
  EXPECT_EQ(window->starts, 1);
  EXPECT_EQ(watcher->currentWidth, 2340);
  EXPECT_EQ(watcher->currentHeight, 1080);

  // Only the height differs here, which is enough to start a new round of calls.
  Resize(2340, 1000);
  headless.Step();
  EXPECT_EQ(window->starts, 2);
  EXPECT_EQ(window->updates, updatesAfterTheDuration + 1);
}

}  // namespace
