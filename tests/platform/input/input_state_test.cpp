/*
 * Feeds pointer, touch and back-key events into a headless engine and reads them back through the
 * static Input calls. What is fed between frames stays unseen until Step runs a frame, which then
 * shows one settled snapshot. Down, up and cancel readings last for that frame, while the held
 * state, position and touch count persist. The place of an expectation relative to Step is
 * therefore part of what it checks.
 */
#include "platform/input/input_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless_engine.h"
#include "tests/kit/test_services.h"

namespace {

// GoogleTest builds a new fixture for each test, so no held button or touch count carries over
// from another test.
class InputStateTest : public ::testing::Test {
 protected:
  HeadlessEngine headless{TestServices()};
};

// The three flags are the readings expected in the first frame after feeding; held must still read
// the same one frame later.
struct LatchCase {
  std::string name;
  std::vector<std::function<void(HeadlessEngine&)>> fed;  // between two frames
  bool down;
  bool up;
  bool held;
};

TEST(InputLatchTest, EventsFedBeforeAFrameAreLatchedForThatFrameOnly) {
  const Vec2 at{100, 200};
  auto press = [at](HeadlessEngine& h) { h.PressAtScreen(at); };
  auto release = [at](HeadlessEngine& h) { h.ReleaseAtScreen(at); };
  // Edges are collected separately from the held state, so a tap that begins and ends between two
  // frames still shows both down and up. An up edge needs a press before it: a lone release leaves
  // no trace.
  const std::vector<LatchCase> cases{
      {"press", {press}, true, false, true},
      {"press and release in one gap", {press, release}, true, true, false},
      {"release without press", {release}, false, false, false},
      {"press, release, press again", {press, release, press}, true, true, true},
  };
  for (const LatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessEngine headless{TestServices()};
    for (const auto& feed : c.fed) feed(headless);
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "nothing is seen before the frame";
    headless.Step();
    EXPECT_EQ(Input::GetMouseButtonDown(0), c.down);
    EXPECT_EQ(Input::GetMouseButtonUp(0), c.up);
    EXPECT_EQ(Input::GetMouseButton(0), c.held);
    // A frame with no new events clears both edges but leaves the held state alone.
    headless.Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::GetMouseButton(0), c.held);
  }
}

TEST_F(InputStateTest, PressDragReleaseOverSeveralFrames) {
  headless.PressAtScreen({10, 20});
  headless.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), (Vec3{10, 20, 0}));

  headless.MoveToScreen({30, 40});
  EXPECT_EQ(Input::mousePosition(), (Vec3{10, 20, 0})) << "a frame reads one position throughout";
  headless.Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (Vec3{30, 40, 0}));

  // A release brings its own position, which replaces the one from the drag.
  headless.ReleaseAtScreen({50, 60});
  headless.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (Vec3{50, 60, 0})) << "the release position";
  headless.Step();
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), (Vec3{50, 60, 0})) << "the last position stays";
}

TEST_F(InputStateTest, ARepeatedDownWhileHeldIsNoNewPress) {
  headless.PressAtScreen({1, 1});
  headless.Step();
  // The down edge comes from the change from up to held, so a second press without a release
  // between only updates the position.
  headless.PressAtScreen({2, 2});
  headless.Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (Vec3{2, 2, 0}));
  headless.ReleaseAtScreen({2, 2});
  headless.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputStateTest, OnlyButtonZeroIsThePointer) {
  headless.PressAtScreen({1, 1});
  headless.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::GetMouseButtonDown(1));
  EXPECT_FALSE(Input::GetMouseButton(1));
}

TEST_F(InputStateTest, TouchCountHoldsUntilChangedAndIsSeenFromTheNextFrame) {
  headless.SetTouches(2);
  EXPECT_EQ(Input::touchCount(), 0);
  headless.Step();
  EXPECT_EQ(Input::touchCount(), 2);
  // The touch count is a level, not an event: three more frames with nothing fed leave it at 2.
  headless.Step(3);
  EXPECT_EQ(Input::touchCount(), 2);
  // A negative count reads as zero.
  headless.SetTouches(-1);
  headless.Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputStateTest, BackKeyReadsDownAndUpForOneFrame) {
  // One call feeds the whole key stroke, so down and up appear together in the same frame.
  headless.PressBackKey();
  headless.Step();
  EXPECT_TRUE(Input::GetBackKeyDown());
  EXPECT_TRUE(Input::GetBackKeyUp());
  headless.Step();
  EXPECT_FALSE(Input::GetBackKeyDown());
  EXPECT_FALSE(Input::GetBackKeyUp());
}

// A touch the system takes back lifts the pointer without a release, for one frame; a cancel with nothing
// held, or one that meets its press in the same frame, leaves nothing at all.
TEST_F(InputStateTest, ACancelledTouchLiftsThePointerWithoutARelease) {
  headless.PressAtScreen({5, 5});
  headless.Step();
  headless.CancelPointer();
  headless.Step();
  EXPECT_TRUE(Input::PointerCancelled());
  // Code that ends a drag on the up edge alone would miss this case; the cancel flag is the only
  // edge reported.
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  headless.Step();
  EXPECT_FALSE(Input::PointerCancelled());

  headless.CancelPointer();
  headless.Step();
  EXPECT_FALSE(Input::PointerCancelled());

  headless.PressAtScreen({5, 5});
  headless.CancelPointer();
  headless.Step();
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_FALSE(Input::PointerCancelled());
  EXPECT_FALSE(Input::GetMouseButton(0));
}

}  // namespace
