/*
 * Checks the engine's clocks against each other: scaled game time, the fixed clock that follows
 * it, and real time. Headless frames last a sixtieth of a second, so frame counts convert directly
 * to seconds. A small component counts fixed steps and owns the routines, whose flags show when
 * their waits end.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/real_timers.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/frame_routine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_component.h"
#include "tests/kit/test_services.h"

namespace {

class FixedCounter : public Component<FixedCounter> {
 public:
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

class EngineTimeTest : public ::testing::Test {
 protected:
  // Declared before the reference below, which is bound from it; members are initialised in this
  // order.
  HeadlessEngine headless{TestServices()};
  Engine& engine = headless.engine();
};

TEST_F(EngineTimeTest, FixedClockStepsEveryTwoHundredthsOfGameTime) {
  Ref<FixedCounter> counter = SceneObject::Create("c").AddComponent<FixedCounter>();
  // Sixty frames make one second, which holds 50 steps of 0.02 s, so some frames run no fixed step
  // at all.
  headless.Step(60);
  EXPECT_NEAR(engine.time, 1.0, 1e-9);
  EXPECT_EQ(counter->steps, 50);
  EXPECT_NEAR(engine.fixedTime, 1.0, 1e-9);
}

TEST_F(EngineTimeTest, TimeScaleZeroFreezesGameTimeWaitsAndFixedClockButNotRealTime) {
  Ref<FixedCounter> counter = SceneObject::Create("c").AddComponent<FixedCounter>();
  bool waited = false;
  // The coroutine reaches its captures through this lambda object, so the lambda has to be a named
  // local that is still alive when the routine resumes.
  auto routine = [&]() -> FrameRoutine {
    co_await SecondsWait{0.5f};
    waited = true;
  };
  counter->StartRoutine(routine());
  // Uses up 0.1 s of the wait. The remaining 0.4 s must survive the pause, and the 0.45 s after it
  // is just enough to finish.
  headless.Step(6);
  int stepsBefore = counter->steps;
  double fixedBefore = engine.fixedTime;
  Time::SetTimeScale(0);
  double realBefore = Time::realtimeSinceStartup();
  headless.RunSeconds(2);
  EXPECT_FALSE(waited);
  EXPECT_EQ(counter->steps, stepsBefore);
  EXPECT_EQ(engine.fixedTime, fixedBefore);
  EXPECT_NEAR(Time::realtimeSinceStartup() - realBefore, 2.0, 1e-6);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0 / 60, 1e-6);
  EXPECT_EQ(Time::deltaTime(), 0);

  Time::SetTimeScale(1);
  headless.RunSeconds(0.45);
  EXPECT_TRUE(waited);
}

TEST_F(EngineTimeTest, RealTimeWaitsAndDelaysCountRealTimeWhilePaused) {
  SceneObject object = SceneObject::Create("c");
  Ref<FixedCounter> owner = object.AddComponent<FixedCounter>();
  bool routineDone = false;
  auto routine = [&]() -> FrameRoutine {
    co_await RealSecondsWait{1.0};
    routineDone = true;
  };
  owner->StartRoutine(routine());
  Task<void> delay = engine.realTimers().Delay(1.0);
  Time::SetTimeScale(0);
  // The two runs, 0.9 s and then 0.2 s, bracket the one-second mark from both sides.
  headless.RunSeconds(0.9);
  EXPECT_FALSE(delay.IsDone());
  EXPECT_FALSE(routineDone);
  headless.RunSeconds(0.2);
  EXPECT_TRUE(delay.IsSucceeded());
  EXPECT_TRUE(routineDone);
}

TEST_F(EngineTimeTest, CancelledDelayCompletesAsCancelledAndNeverFires) {
  CancellationSource cancel;
  Task<void> delay = engine.realTimers().Delay(1.0, cancel.Token());
  cancel.Cancel();
  // Cancelling completes the task at once, without a frame; the pending count below shows that no
  // timer stays behind.
  EXPECT_TRUE(delay.IsCanceled());
  headless.RunSeconds(2);
  EXPECT_TRUE(delay.IsCanceled());
  EXPECT_EQ(engine.realTimers().PendingCount(), 0u);
}

TEST(EngineTimeShutdownTest, ADelayPendingAtShutdownIsFreedWithItsContinuations) {
  // The continuation owns a sentinel: it is freed only when the delay's state is, which a cycle between the
  // delay and its cancellation would prevent for good.
  for (bool fired : {false, true}) {
    SCOPED_TRACE(fired ? "fired" : "pending at shutdown");
    auto sentinel = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = sentinel;
    {
      // Locals go in reverse order at the end of this block: the task, then the cancellation
      // source, then the engine, which still holds the delay in the pending case.
      auto headless = std::make_unique<HeadlessEngine>(TestServices());
      CancellationSource limit;
      Task<void> delay = headless->engine().realTimers().Delay(10.0, limit.Token());
      // The move makes the continuation the sole owner, so the weak pointer expires exactly when
      // the continuation is freed.
      delay.ContinueWith([kept = std::move(sentinel)] {});
      if (fired) headless->RunSeconds(11);
      EXPECT_EQ(delay.IsDone(), fired);
    }
    EXPECT_TRUE(watch.expired());
  }
}

TEST_F(EngineTimeTest, SecondsWaitsEndOnTheFrameThatReachesTheirTime) {
  // Rounding in the summed frame times must not push a wait one frame late.
  struct Case {
    float seconds;
    std::uint64_t frame;
  };
  // Frames are seconds * 60, rounded up: 0.3 s is 18 frames, and 0.04 s is 2.4, so it ends on the
  // third.
  const Case cases[] = {{0.3f, 18}, {0.5f, 30}, {1.0f, 60}, {0.04f, 3}, {2.0f, 120}};
  Ref<FixedCounter> owner = SceneObject::Create("c").AddComponent<FixedCounter>();
  for (const Case& c : cases) {
    std::uint64_t start = Time::frameCount();
    std::uint64_t resumedAt = 0;
    auto routine = [&]() -> FrameRoutine {
      co_await SecondsWait{c.seconds};
      resumedAt = Time::frameCount();
    };
    owner->StartRoutine(routine());
    // Longer than the longest wait of 120 frames, so each routine has finished before the locals
    // it refers to go out of scope.
    headless.Step(130);
    EXPECT_EQ(resumedAt - start, c.frame) << c.seconds;
  }
}

TEST_F(EngineTimeTest, FrameTimeIsCappedAndRealClockIsIndependent) {
  headless.AdvanceRealTime(10);
  // The frame asks for 5 s but game time gets only the maximum. The real clock stays at the 10 s
  // it was advanced by, as running a frame directly does not move it.
  engine.RunFrame(5.0);
  EXPECT_NEAR(Time::deltaTime(), Engine::maximumDeltaTime, 1e-6);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 10, 1e-9);
}

}  // namespace
