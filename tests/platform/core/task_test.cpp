/*
 * Checks how coroutine tasks complete, fail, get cancelled and resume. A completion source sets
 * the outcome, and a coroutine awaiting its task then continues: at once when completed on the
 * main thread, or in the next engine step when completed on another. The engine must therefore
 * exist before a test completes anything.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "platform/core/task.h"
#include "platform/headless/headless_engine.h"
#include "tests/kit/test_services.h"

namespace {

class TaskTest : public ::testing::Test {
 protected:
  HeadlessEngine headless{TestServices()};
};

// Records the thread that runs the code after co_await. The pointer is written on resumption, so
// its target must still be alive then.
Task<int> AddOne(Task<int> input, std::thread::id* resumedOn) {
  int value = co_await input;
  *resumedOn = std::this_thread::get_id();
  co_return value + 1;
}

TEST_F(TaskTest, ResultSetFromAnotherThreadResumesOnTheMainThreadInTheNextFrame) {
  TaskCompletionSource<int> source;
  std::thread::id resumedOn;
  Task<int> chained = AddOne(source.task(), &resumedOn);
  std::thread worker([&] { source.TrySetResult(41); });
  // After the join the result is certainly set, so an unfinished task means the continuation is
  // queued, not that the worker is slow.
  worker.join();
  EXPECT_FALSE(chained.IsDone()) << "the continuation waits for the main thread";
  headless.Step();
  ASSERT_TRUE(chained.IsSucceeded());
  EXPECT_EQ(chained.Result(), 42);
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST_F(TaskTest, CompletionOnTheMainThreadResumesTheAwaiterAtOnce) {
  TaskCompletionSource<int> source;
  std::thread::id resumedOn;
  Task<int> chained = AddOne(source.task(), &resumedOn);
  EXPECT_TRUE(source.TrySetResult(1));
  // The refused 5 must not replace the first result, hence 1 + 1 = 2 below.
  EXPECT_FALSE(source.TrySetResult(5)) << "a task completes once";
  EXPECT_EQ(chained.Result(), 2);
}

// Turns each outcome into text, which shows that errors are rethrown at the co_await and can be
// caught there.
Task<std::string> Describe(Task<int> input) {
  try {
    co_return std::to_string(co_await input);
  } catch (const TaskCanceledError&) {
    co_return "canceled";
  } catch (const std::exception& e) {
    co_return std::string("error: ") + e.what();
  }
}

TEST_F(TaskTest, ErrorsAndCancellationTravelToTheAwaiter) {
  TaskCompletionSource<int> failing;
  TaskCompletionSource<int> canceled;
  Task<std::string> a = Describe(failing.task());
  Task<std::string> b = Describe(canceled.task());
  failing.TrySetException(std::make_exception_ptr(std::runtime_error("boom")));
  canceled.TrySetCanceled();
  EXPECT_EQ(a.Result(), "error: boom");
  EXPECT_EQ(b.Result(), "canceled");
  EXPECT_TRUE(failing.task().IsFaulted());
  EXPECT_TRUE(canceled.task().IsCanceled());
  EXPECT_THROW(canceled.task().Result(), TaskCanceledError);
}

TEST_F(TaskTest, ContinueWithRunsOnceCompleted) {
  TaskCompletionSource<void> source;
  int runs = 0;
  source.task().ContinueWith([&] { ++runs; });
  EXPECT_EQ(runs, 0);
  source.TrySetResult();
  EXPECT_EQ(runs, 1);
  // The task is already complete, so this continuation runs inside the call and the count is 2
  // without a step.
  source.task().ContinueWith([&] { ++runs; });
  EXPECT_EQ(runs, 2);
}

TEST(TaskShutdownTest, EngineShutdownReleasesAwaitersThatNeverComplete) {
  // Run under valgrind or a leak checker to see the effect; here we check shutdown is clean.
  auto headless = std::make_unique<HeadlessEngine>(TestServices());
  TaskCompletionSource<int> never;
  std::thread::id resumedOn;
  Task<int> pending = AddOne(never.task(), &resumedOn);
  // The coroutine is still suspended when the engine goes, and its task must remain usable for the
  // query below.
  headless.reset();
  EXPECT_FALSE(pending.IsDone());
}

}  // namespace
