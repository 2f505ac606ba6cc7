/*
 * Pins down when a routine runs: up to its first wait inside StartRoutine, then from wait to wait
 * as headless.Step() moves the frames on. Routines here are mostly coroutine lambdas that write to
 * the fixture's trace or to locals, and a test compares that record after a given number of steps.
 * A routine belongs to the component that started it and ends when it is stopped, when its object
 * goes inactive or is destroyed, or when its body finishes or throws. A capturing lambda must
 * outlive its routine's last resume, because a coroutine reads captures from the closure object,
 * not from its own frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/device/asset_load_request.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/frame_routine.h"
#include "platform/scene/routine_scheduler.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_component.h"
#include "tests/kit/temp_dir.h"
#include "tests/kit/test_services.h"

namespace {

class Host : public Component<Host> {};

// Counts one tick a frame until it is stopped.
FrameRoutine Ticking(int& ticks) {
  // Has no end of its own, so it runs until stopped; ticks is held by reference and must outlive
  // the last resume. The first tick falls inside StartRoutine.
  for (;;) {
    ++ticks;
    co_await WaitForNextFrame{};
  }
}

class FrameRoutineTest : public ::testing::Test {
 protected:
  FrameRoutineTest() {
    object = SceneObject::Create("host");
    host = object.AddComponent<Host>().get();
  }
  // An assets folder of the test's own, for the asset loads.
  TempDir assets;
  // Declared after assets, whose path it takes, and built before the constructor body creates an
  // object in its scene.
  HeadlessEngine headless{TestServices(assets.path())};
  SceneObject object;
  Host* host = nullptr;
  std::vector<std::string> trace;
};

TEST_F(FrameRoutineTest, StartedRoutineRunsToItsFirstWaitInsideTheStartCall) {
  auto routine = [&]() -> FrameRoutine {
    trace.push_back("before wait");
    co_await WaitForNextFrame{};
    trace.push_back("after wait");
  };
  RoutineHandle handle = host->StartRoutine(routine());
  EXPECT_EQ(trace, (std::vector<std::string>{"before wait"}));
  EXPECT_TRUE(headless.engine().routines().IsRunning(handle));
  headless.Step();
  EXPECT_EQ(trace.back(), "after wait");
  EXPECT_FALSE(headless.engine().routines().IsRunning(handle));
}

TEST_F(FrameRoutineTest, ZeroDelayNeverRunsInsideTheCallThatSchedulesIt) {
  auto routine = [&]() -> FrameRoutine {
    co_await SecondsWait{0};
    trace.push_back("ran");
  };
  host->StartRoutine(routine());
  EXPECT_TRUE(trace.empty());
  headless.Step();
  EXPECT_EQ(trace.size(), 1u);
}

TEST_F(FrameRoutineTest, DueDelayedTaskRunsBeforeEndOfFrameWaitersOfThatFrame) {
  // The drop schedules a grid rebuild 0.01 s ahead and the board routine reads the grid at the end
  // of the next frame: the rebuild must come first.
  auto endOfFrame = [&]() -> FrameRoutine {
    // Two waits in a row end in two different frames: one begun at a frame's end resumes at the
    // end of the next, not at once.
    co_await WaitForEndOfFrame{};
    trace.push_back("end of frame 0");
    co_await WaitForEndOfFrame{};
    trace.push_back("end of frame 1");
  };
  auto delayed = [&]() -> FrameRoutine {
    co_await SecondsWait{0.01f};
    trace.push_back("delayed task");
  };
  host->StartRoutine(delayed());
  host->StartRoutine(endOfFrame());
  headless.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"delayed task", "end of frame 0"}));
  headless.Step();
  EXPECT_EQ(trace.back(), "end of frame 1");
}

TEST_F(FrameRoutineTest, EndOfFrameWaitBegunDuringAFrameResumesAtThatFramesEnd) {
  struct Waiter : Component<Waiter> {
    std::vector<std::string>* trace = nullptr;
    void Update() override {
      if (trace->empty()) {
        // This lambda is a temporary that is gone once the statement ends, so it captures nothing
        // and gets the vector as a parameter, which is copied into the coroutine frame. The
        // routine logs nothing before its wait, so the update line below is still the first entry.
        StartRoutine([](std::vector<std::string>* t) -> FrameRoutine {
          co_await WaitForEndOfFrame{};
          t->push_back("end of frame " + std::to_string(Time::frameCount()));
        }(trace));
      }
      trace->push_back("update " + std::to_string(Time::frameCount()));
    }
  };
  SceneObject::Create("w").AddComponent<Waiter>()->trace = &trace;
  headless.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"update 1", "end of frame 1"}));
}

TEST_F(FrameRoutineTest, RoutinesDueTogetherResumeNextFrameWaitersFirstThenInTheOrderTheirWaitsBegan) {
  auto waiter = [&](std::string name, float seconds) -> FrameRoutine {
    co_await SecondsWait{seconds};
    trace.push_back(name);
  };
  auto nextFrame = [&]() -> FrameRoutine {
    co_await SecondsWait{0.04f};
    trace.push_back("next frame wait begins");
    co_await WaitForNextFrame{};
    trace.push_back("next frame");
  };
  host->StartRoutine(waiter("later wake, earlier wait", 0.045f));
  host->StartRoutine(waiter("timed, due with the next-frame wait", 0.06f));
  host->StartRoutine(nextFrame());
  host->StartRoutine(waiter("earlier wake, later wait", 0.04f));
  // With steps of, say, 1/60 s, three reach 0.05 s: past 0.04 and 0.045 but short of 0.06, which
  // falls due in the fourth at about 0.067 s. The three waits due in frame three resume in the
  // order they began, although the 0.045 s one was the last to expire.
  headless.Step(3);
  EXPECT_EQ(trace, (std::vector<std::string>{"later wake, earlier wait", "next frame wait begins",
                                             "earlier wake, later wait"}));
  trace.clear();
  // The next-frame wait began only in frame three, well after the 0.06 s one, and still resumes
  // first.
  headless.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"next frame", "timed, due with the next-frame wait"}));
}

TEST_F(FrameRoutineTest, WaitsOfStoppedRoutinesNeitherResumeNorPileUp) {
  auto waiter = [&](float seconds) -> FrameRoutine {
    co_await SecondsWait{seconds};
    trace.push_back("woke");
  };
  for (int i = 0; i < 500; ++i) {
    // Delays run from 1 s to 7 s, so the ten seconds run below would wake any wait that had
    // outlived its routine.
    RoutineHandle handle = host->StartRoutine(waiter(1.0f + static_cast<float>(i % 7)));
    host->StopRoutine(handle);
  }
  RoutineHandle kept = host->StartRoutine(waiter(0.5f));
  headless.RunSeconds(10);
  EXPECT_EQ(trace, (std::vector<std::string>{"woke"}));
  EXPECT_FALSE(headless.engine().routines().IsRunning(kept));
  EXPECT_EQ(headless.engine().routines().Count(), 0u);
}

TEST_F(FrameRoutineTest, RoutineOfADeactivatedOrDestroyedObjectNeverResumes) {
  struct Case {
    const char* name;
    void (*act)(SceneObject);
  };
  const Case cases[] = {
      {"deactivated", [](SceneObject o) { o.SetActive(false); }},
      {"parent deactivated", [](SceneObject o) { o.parent().SetActive(false); }},
      {"destroyed", [](SceneObject o) { o.Destroy(); }},
  };
  for (const Case& c : cases) {
    SceneObject parent = SceneObject::Create("parent");
    SceneObject child = SceneObject::Create("child", parent);
    Host* owner = child.AddComponent<Host>().get();
    bool resumed = false;
    auto routine = [&]() -> FrameRoutine {
      co_await SecondsWait{0.05f};
      resumed = true;
    };
    RoutineHandle handle = owner->StartRoutine(routine());
    c.act(child);
    EXPECT_FALSE(headless.engine().routines().IsRunning(handle)) << c.name;
    headless.RunSeconds(0.2);
    EXPECT_FALSE(resumed) << c.name;
    // After Destroy() the steps above have made child read as none, so only the two deactivated
    // cases come in here. Both objects are switched on because the cases turn off different ones.
    if (child && !child.activeInHierarchy()) {
      parent.SetActive(true);
      child.SetActive(true);
      headless.RunSeconds(0.2);
      EXPECT_FALSE(resumed) << c.name << ": reactivation does not bring a stopped routine back";
    }
  }
}

TEST_F(FrameRoutineTest, StartOnAnInactiveObjectStartsNothing) {
  CapturedLog log;
  object.SetActive(false);
  bool ran = false;
  auto routine = [&]() -> FrameRoutine {
    ran = true;
    // Makes the lambda a coroutine although it waits for nothing. Calling it only creates the
    // routine; the body runs once a host starts it, which is why ran can stay false.
    co_return;
  };
  RoutineHandle handle = host->StartRoutine(routine());
  EXPECT_FALSE(handle);
  EXPECT_FALSE(ran);
  EXPECT_TRUE(log.Contains("inactive"));
}

TEST_F(FrameRoutineTest, StopByHandleAndStopAll) {
  int ticks = 0;
  RoutineHandle first = host->StartRoutine(Ticking(ticks));
  RoutineHandle second = host->StartRoutine(Ticking(ticks));
  headless.Step();
  EXPECT_EQ(ticks, 4);
  host->StopRoutine(first);
  headless.Step();
  EXPECT_EQ(ticks, 5);
  host->StopAllRoutines();
  headless.Step(3);
  EXPECT_EQ(ticks, 5);
  EXPECT_FALSE(headless.engine().routines().IsRunning(second));
  host->StopRoutine(first);  // stale handle: nothing happens
}

// Whether the handle names a running routine, one that has ended, or none, it is none afterwards, and only
// the routine it named stops.
TEST_F(FrameRoutineTest, StopRoutineAndClearStopsOnlyItsRoutineAndLeavesTheHandleNone) {
  int ticks = 0;
  auto oneFrame = []() -> FrameRoutine { co_await WaitForNextFrame{}; };
  RoutineHandle running = host->StartRoutine(Ticking(ticks));
  const RoutineHandle kept = host->StartRoutine(Ticking(ticks));
  RoutineHandle ended = host->StartRoutine(oneFrame());
  headless.Step();
  // A handle tests true as long as it names a routine, even one that has finished; IsRunning tells
  // the two apart.
  ASSERT_TRUE(ended);
  ASSERT_FALSE(headless.engine().routines().IsRunning(ended));
  RoutineHandle none;
  for (RoutineHandle* handle : {&running, &ended, &none}) host->StopRoutineAndClear(*handle);
  EXPECT_FALSE(running);
  EXPECT_FALSE(ended);
  EXPECT_FALSE(none);
  headless.Step(2);
  EXPECT_EQ(ticks, 6);  // both twice before the stop, then the kept one twice more
  EXPECT_TRUE(headless.engine().routines().IsRunning(kept));
}

TEST_F(FrameRoutineTest, RoutineMayStopItselfWhileRunning) {
  RoutineHandle self;
  bool afterStop = false;
  auto routine = [&]() -> FrameRoutine {
    // The wait lets StartRoutine return and fill in self; stopping before it would use an empty
    // handle.
    co_await WaitForNextFrame{};
    // Stopping does not cut the body off here: it goes on to its next wait and is not resumed from
    // there.
    host->StopRoutine(self);
    co_await WaitForNextFrame{};
    afterStop = true;
  };
  self = host->StartRoutine(routine());
  headless.Step(3);
  EXPECT_FALSE(afterStop);
  EXPECT_EQ(headless.engine().routines().Count(), 0u);
}

TEST_F(FrameRoutineTest, NestedRoutineRunsAsAStepAndPassesItsErrorUp) {
  CapturedLog log;
  auto inner = [&](float seconds) -> FrameRoutine {
    trace.push_back("inner start");
    co_await SecondsWait{seconds};
    trace.push_back("inner end");
    throw std::runtime_error("inner failed");
  };
  auto outer = [&]() -> FrameRoutine {
    // inner starts within the same StartRoutine call, and its exception comes out of this co_await
    // and ends outer as well; hence the count of 0 and the error in the log.
    co_await inner(0.1f);
    trace.push_back("never");
  };
  host->StartRoutine(outer());
  EXPECT_EQ(trace, (std::vector<std::string>{"inner start"}));
  headless.RunSeconds(0.2);
  EXPECT_EQ(trace, (std::vector<std::string>{"inner start", "inner end"}));
  EXPECT_TRUE(log.Contains("inner failed"));
  EXPECT_EQ(headless.engine().routines().Count(), 0u);
}

TEST_F(FrameRoutineTest, WaitUntilPollsOncePerFrame) {
  bool flag = false;
  bool done = false;
  auto routine = [&]() -> FrameRoutine {
    co_await WaitUntil{[&] { return flag; }};
    done = true;
  };
  host->StartRoutine(routine());
  headless.Step(5);
  EXPECT_FALSE(done);
  // Setting the flag resumes nothing by itself; the condition is looked at again in the next step.
  flag = true;
  headless.Step();
  EXPECT_TRUE(done);
}

TEST_F(FrameRoutineTest, AwaitedAssetLoadCarriesTheTextOrNone) {
  std::filesystem::create_directories(assets.path() / "Data");
  // The folder has to exist first, as ofstream does not create one. The unnamed stream closes at
  // the end of the statement, so the text is written out before the load is requested.
  std::ofstream(assets.path() / "Data" / "levels.txt") << "#id\tname\n1\tfirst\n";
  AssetLoadRequest missing = AssetLoadRequest::LoadText("Data/no_such_table");
  AssetLoadRequest settings = AssetLoadRequest::LoadText("Data/levels");
  EXPECT_FALSE(missing.IsDone());
  bool resumed = false;
  auto routine = [&]() -> FrameRoutine {
    co_await missing;
    co_await settings;
    resumed = true;
  };
  host->StartRoutine(routine());
  headless.Step();
  EXPECT_TRUE(resumed);
  EXPECT_FALSE(missing.asset().has_value());
  ASSERT_TRUE(settings.asset().has_value());
  EXPECT_EQ(*settings.asset(), "#id\tname\n1\tfirst\n");
}

}  // namespace
