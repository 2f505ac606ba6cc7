/*
 * Checks when, in what order and on which thread SimScheduler runs its callbacks. In Deterministic
 * delivery they run on the main thread while the headless engine steps, so the tests count frames,
 * 60 to the second. In Threaded delivery they run on the scheduler's own thread, and the test
 * waits on a promise instead of stepping.
 */
#include "platform/sim/sim_scheduler.h"

#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/engine.h"
#include "tests/kit/test_services.h"

namespace {

class SimSchedulerTest : public ::testing::Test {
 protected:
  HeadlessEngine headless{TestServices()};
};

TEST_F(SimSchedulerTest, DeterministicWorkRunsOnTheMainThreadInTheFrameItsDelayEnds) {
  SimScheduler scheduler(SimDelivery::Deterministic);
  std::vector<std::string> order;
  std::uint64_t frame = 0;
  std::uint64_t start = Time::frameCount();
  // Scheduled first but due last, so the order must follow the delays. The two entries of 0.5 tie
  // and keep the order in which they were scheduled.
  scheduler.Schedule(1.0, [&] {
    order.push_back("late");
    frame = Time::frameCount();
    EXPECT_TRUE(Engine::IsMainThread());
  });
  scheduler.Schedule(0.5, [&] { order.push_back("first"); });
  scheduler.Schedule(0.5, [&] { order.push_back("second"); });
  scheduler.Schedule(0, [&] { order.push_back("now"); });
  EXPECT_TRUE(order.empty()) << "nothing runs inside the call that schedules it";
  // 59 frames pass the delays of 0 and 0.5 seconds and stop one frame short of 1.0.
  headless.Step(59);
  EXPECT_EQ(order, (std::vector<std::string>{"now", "first", "second"}));
  headless.Step(1);
  EXPECT_EQ(order.back(), "late");
  EXPECT_EQ(frame, start + 60);
}

TEST_F(SimSchedulerTest, DeterministicWorkPendingAtShutdownIsDropped) {
  bool ran = false;
  {
    SimScheduler scheduler(SimDelivery::Deterministic);
    scheduler.Schedule(0.1, [&] { ran = true; });
  }
  // Runs well past the 0.1 second delay, so work that outlived its scheduler would show.
  headless.RunSeconds(1);
  EXPECT_FALSE(ran);
}

TEST_F(SimSchedulerTest, ThreadedWorkRunsInOrderOnTheSchedulersOwnThread) {
  SimScheduler scheduler(SimDelivery::Threaded);
  std::vector<int> order;
  std::thread::id ranOn;
  std::promise<void> done;
  // The later work is scheduled first and fulfils the promise. Waiting for it also makes the other
  // thread's writes to order and ranOn visible here without a lock.
  scheduler.Schedule(0.3, [&] {
    order.push_back(2);
    done.set_value();
  });
  scheduler.Schedule(0, [&] {
    order.push_back(1);
    ranOn = std::this_thread::get_id();
  });
  ASSERT_EQ(done.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(ranOn, scheduler.threadId());
  EXPECT_NE(ranOn, std::this_thread::get_id());
}

TEST_F(SimSchedulerTest, ThreadedShutdownJoinsWithoutWaitingForLaterWork) {
  bool ran = false;
  {
    SimScheduler scheduler(SimDelivery::Threaded);
    // Due in an hour: a destructor that waited for pending work would hang the test.
    scheduler.Schedule(3600, [&] { ran = true; });
  }
  EXPECT_FALSE(ran);
}

TEST_F(SimSchedulerTest, AFailingCallbackIsLoggedAndLaterWorkStillRuns) {
  CapturedLog log;
  SimScheduler scheduler(SimDelivery::Deterministic);
  bool later = false;
  // The exception must stop inside the scheduler; if it escaped, Step would throw and the second
  // callback would be lost.
  scheduler.Schedule(0, [] { throw std::runtime_error("receiver broke"); });
  scheduler.Schedule(0, [&] { later = true; });
  headless.Step();
  EXPECT_TRUE(log.Contains("SDK callback failed: receiver broke"));
  EXPECT_TRUE(later);
}

}  // namespace
