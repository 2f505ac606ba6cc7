/*
 * Checks both uses of Timer: tasks scheduled on a component, and a Timer object that adds up ticks
 * until an alarm. Scheduled tasks run on game time and depend on their owner: they wait while time
 * is stopped and are lost when the owner is inactive. The fixture's Count() tasks add to runs,
 * which the tests read after letting the headless engine run.
 */
#include "ui/timer.h"

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/engine.h"
#include "platform/scene/frame_routine.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_object.h"
#include "tests/kit/test_services.h"

namespace {

// Has no behaviour of its own; it is there to carry the scheduled tasks.
class Owner : public Component<Owner> {};

class TimerTest : public ::testing::Test {
 protected:
  HeadlessEngine headless{TestServices()};
  SceneObject object = SceneObject::Create("owner");
  Ref<Owner> owner = object.AddComponent<Owner>();
  int runs = 0;
  Timer::Task Count() {
    return [this] { ++runs; };
  }
};

TEST_F(TimerTest, TaskRunsOnceAfterItsDelayOfGameTime) {
  Timer::Schedule(*owner, 0.5f, Count());
  // Read at 0.45 s and 0.55 s, on either side of the 0.5 s delay, so the result does not hang on
  // the exact frame.
  headless.RunSeconds(0.45);
  EXPECT_EQ(runs, 0);
  headless.RunSeconds(0.1);
  EXPECT_EQ(runs, 1);
  headless.RunSeconds(1);
  EXPECT_EQ(runs, 1);
}

TEST_F(TimerTest, ZeroDelayRunsOnALaterFrameNeverInsideTheCall) {
  Timer::Schedule(*owner, 0, Count());
  EXPECT_EQ(runs, 0);
  headless.Step();
  EXPECT_EQ(runs, 1);
}

TEST_F(TimerTest, InactiveOwnerDropsTheTaskSilently) {
  SceneObject parent = SceneObject::Create("parent");
  object.SetParent(parent);
  // The owner's own flag stays on; an inactive parent is enough. The task is dropped and not put
  // off, so activating the parent again does not bring it back.
  parent.SetActive(false);
  CapturedLog log;
  Timer::Schedule(*owner, 0, Count());
  parent.SetActive(true);
  headless.RunSeconds(1);
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TimerTest, DeactivatingTheOwnerEndsAPendingTask) {
  Timer::Schedule(*owner, 0.2f, Count());
  // Off and on again without a frame in between already ends the task.
  object.SetActive(false);
  object.SetActive(true);
  headless.RunSeconds(1);
  EXPECT_EQ(runs, 0);
}

TEST_F(TimerTest, PausedTimeHoldsTheTaskUntilResumed) {
  Timer::Schedule(*owner, 0.5f, Count());
  Time::SetTimeScale(0);
  headless.RunSeconds(2);
  EXPECT_EQ(runs, 0);
  Time::SetTimeScale(1);
  headless.RunSeconds(0.55);
  EXPECT_EQ(runs, 1);
}

FrameRoutine WaitForever(int& steps) {
  for (;;) {
    ++steps;
    co_await WaitForNextFrame{};
  }
}

TEST_F(TimerTest, StopScheduleEndsEveryRoutineOfTheComponent) {
  int steps = 0;
  owner->StartRoutine(WaitForever(steps));
  Timer::Schedule(*owner, 0.1f, Count());
  Timer::Schedule(*owner, 0.3f, Count());
  // The routine started directly on the owner ends too, not only the two timer tasks. Code that
  // keeps other routines on the same component loses them with this call.
  Timer::StopSchedule(*owner);
  const int stepsAtStop = steps;
  headless.RunSeconds(1);
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(steps, stepsAtStop);
}

TEST_F(TimerTest, TasksOnOneComponentRunIndependently) {
  int order = 0;
  int first = 0;
  int second = 0;
  // The longer delay is scheduled first, so the order of running can only come from the delays.
  Timer::Schedule(*owner, 0.3f, [&] { second = ++order; });
  Timer::Schedule(*owner, 0.1f, [&] { first = ++order; });
  headless.RunSeconds(0.5);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

TEST(TimerTick, FiresOnlyWhenTheSumIsStrictlyAboveTheAlarm) {
  struct Case {
    float alarm;
    std::vector<float> ticks;
    std::vector<bool> fired;
  };
  // In the first case 0.5 + 0.5 only equals the alarm of 1, and the third tick passes it. In the
  // second, firing starts the sum over: otherwise the next tick would make 2.0 and fire as well.
  // With an alarm of 0, a tick of 0 does not fire but 0.01 does.
  const Case cases[] = {
      {1, {0.5f, 0.5f, 0.5f}, {false, false, true}},
      {1, {1.5f, 0.5f, 0.6f}, {true, false, true}},
      {0, {0, 0.01f}, {false, true}},
  };
  for (const Case& c : cases) {
    Timer timer(c.alarm);
    for (std::size_t i = 0; i < c.ticks.size(); ++i) {
      EXPECT_EQ(timer.Tick(c.ticks[i]), c.fired[i]) << "alarm " << c.alarm << " tick " << i;
    }
  }
}

TEST(TimerTick, ClearStartsTheCountOver) {
  Timer timer(1);
  EXPECT_FALSE(timer.Tick(0.9f));
  // Without Clear the second 0.9 would make 1.8 and fire; after it the sum is 0.9, and 0.2 more
  // passes the alarm.
  timer.Clear();
  EXPECT_FALSE(timer.Tick(0.9f));
  EXPECT_TRUE(timer.Tick(0.2f));
  EXPECT_EQ(Timer().alarmTime, 0);
}

}  // namespace
