/*
 * Checks the adapters that turn timed waits, web requests and asset loads into tasks, and the time
 * limit that can be put on a task. Nothing sleeps: the tests step a headless engine frame by
 * frame, 60 frames to the second, and look at the task between steps. Two clocks are involved,
 * because waits follow game time while WaitTimeout follows real time, and some tests move or stop
 * one of them on purpose. Tasks that must finish at a chosen moment come from a
 * TaskCompletionSource.
 */
#include "toolkit/tasks_extensions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/device/web_requests.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/scene_object.h"
#include "tests/kit/temp_dir.h"
#include "tests/kit/test_services.h"
#include "toolkit/runtime_instance.h"
#include "toolkit/tasks.h"

namespace Velmora {
namespace {

using std::chrono::duration;
using Seconds = duration<double>;

// The message of a failed task's error; empty when it did not fail.
template <class T>
std::string ErrorOf(const Task<T>& task) {
  // The error is held as an exception pointer, whose text can be reached only by throwing it
  // again. An error not derived from std::exception would leave this function as a throw.
  if (!task.IsFaulted()) return "";
  try {
    std::rethrow_exception(task.Error());
  } catch (const std::exception& error) {
    return error.what();
  }
}

class TasksExtensionsTest : public ::testing::Test {
 protected:
  // An assets folder of the test's own, for the asset loads.
  TempDir assets;
  // Must stay below the folder: members are built in declaration order, so the path exists when
  // the engine's services are made, and the folder is removed after the engine is gone.
  HeadlessEngine headless{TestServices(assets.path())};
};

// Goes through co_await, so the test covers resuming a real coroutine. The wait is taken by value
// because the coroutine frame must own it across the suspension.
Task<float> AwaitWait(SecondsWait wait) {
  SecondsWait finished = co_await TasksExtensions::GetAwaiter(wait);
  co_return finished.seconds;
}

TEST_F(TasksExtensionsTest, WaitForOneSecondBeforeAnySceneCreatesTheRuntimeInstance) {
  // Makes sure the object found below was created by the wait itself.
  ASSERT_FALSE(SceneObject::FindByName("[RuntimeInstance]"));
  Task<float> waited = AwaitWait(Tasks::WaitForOneSecond());
  SceneObject runtime = SceneObject::FindByName("[RuntimeInstance]");
  ASSERT_TRUE(runtime);
  EXPECT_TRUE(runtime.isPersistent());
  EXPECT_EQ(runtime, RuntimeInstance::_instance->gameObject());
  // One second is 60 frames: after 59 the wait is still pending, and the 60th completes it.
  headless.Step(59);
  EXPECT_FALSE(waited.IsDone());
  headless.Step(1);
  ASSERT_TRUE(waited.IsSucceeded());
  EXPECT_EQ(waited.Result(), 1.0f);
}

TEST_F(TasksExtensionsTest, RuntimeInstanceIsMadeAgainWhenItsObjectWasDestroyed) {
  RuntimeInstance::Instance()->gameObject().Destroy();
  // Gives the engine a frame to carry out the destruction before the instance is asked for again.
  headless.Step();
  Task<SecondsWait> wait = TasksExtensions::GetAwaiter(Tasks::WaitForOneFrame());
  // The wait runs on this object, so a reference to the destroyed one must be replaced while the
  // awaiter is being made.
  ASSERT_TRUE(RuntimeInstance::_instance);
  headless.Step();
  EXPECT_TRUE(wait.IsSucceeded());
}

TEST_F(TasksExtensionsTest, WaitsLastTheirGameTime) {
  EXPECT_EQ(Tasks::WaitForOneMinute().seconds, 60.0f);
  EXPECT_EQ(Tasks::WaitForOneSecond().seconds, 1.0f);
  // The float nearest to 1/60, compared exactly.
  EXPECT_EQ(Tasks::WaitForOneFrame().seconds, 0.016666668f);
  EXPECT_EQ(Tasks::WaitForAFewSeconds(2.5f).seconds, 2.5f);
  EXPECT_EQ(Tasks::WaitForAFewSeconds(std::chrono::milliseconds(1500)).seconds, 1.5f);
}

// A 1/120 s frame covers half the wait, so two are needed, and at 1/240 s four; at 1/30 s the
// first frame overshoots. The 1/60 case must end after one frame although the float wait is a hair
// longer than the double 1/60.
TEST_F(TasksExtensionsTest, WaitForOneFrameIsASixtiethOfASecondAtAnyFrameRate) {
  struct Case {
    double frameSeconds;
    int framesToFinish;
  };
  for (const Case& c : {Case{1.0 / 30, 1}, Case{1.0 / 60, 1}, Case{1.0 / 120, 2}, Case{1.0 / 240, 4}}) {
    SCOPED_TRACE(c.frameSeconds);
    Task<SecondsWait> wait = TasksExtensions::GetAwaiter(Tasks::WaitForOneFrame());
    // Moves the real clock and the game frame by the same amount, so the two do not drift apart.
    auto frame = [&] {
      headless.AdvanceRealTime(c.frameSeconds);
      headless.engine().RunFrame(c.frameSeconds);
    };
    // Starts at 1 and so runs one frame fewer than needed; the wait must still be pending before
    // the last one.
    for (int i = 1; i < c.framesToFinish; ++i) frame();
    EXPECT_FALSE(wait.IsDone());
    frame();
    EXPECT_TRUE(wait.IsDone());
  }
}

TEST_F(TasksExtensionsTest, ZeroOrNegativeTimeoutSetsNoLimit) {
  for (double timeout : {0.0, -1.0}) {
    SCOPED_TRACE(timeout);
    TaskCompletionSource<int> source;
    Task<int> limited = TasksExtensions::WaitTimeout(source.task(), Seconds(timeout));
    headless.RunSeconds(5);
    EXPECT_FALSE(limited.IsDone());
    // The result passes through during this call; no frame is stepped before the checks.
    source.TrySetResult(3);
    ASSERT_TRUE(limited.IsSucceeded());
    EXPECT_EQ(limited.Result(), 3);
  }
}

TEST_F(TasksExtensionsTest, AlreadyCompleteTaskGivesItsResultAtOnce) {
  Task<int> limited = TasksExtensions::WaitTimeout(Task<int>::FromResult(7), Seconds(1));
  ASSERT_TRUE(limited.IsSucceeded());
  EXPECT_EQ(limited.Result(), 7);
  // Goes past the one-second limit to show that a timer left behind cannot turn the result into a
  // failure.
  headless.RunSeconds(2);
  EXPECT_TRUE(limited.IsSucceeded()) << "the cancelled limit does not fire later";
}

TEST_F(TasksExtensionsTest, LateTaskFailsWhenTheLimitRunsOut) {
  TaskCompletionSource<void> source;
  Task<void> limited = TasksExtensions::WaitTimeout(source.task(), std::chrono::seconds(1));
  headless.Step(59);
  EXPECT_FALSE(limited.IsDone());
  headless.Step(1);
  EXPECT_THROW(limited.Result(), TimeoutError);
  EXPECT_EQ(ErrorOf(limited), "The operation has timed out.");
  // The source completes a full second after the limit, when the outcome has already been settled
  // as a timeout.
  headless.Step(60);
  source.TrySetResult();
  EXPECT_TRUE(limited.IsFaulted()) << "the task's later outcome is ignored";
}

TEST_F(TasksExtensionsTest, LimitCountsRealTimeWhileGameTimeStandsStill) {
  // With game time stopped the inner wait cannot end, so the limit is the one thing that can
  // complete the task. Running out gives up on the inner task without completing it.
  Time::SetTimeScale(0);
  Task<SecondsWait> gameWait = TasksExtensions::GetAwaiter(Tasks::WaitForOneSecond());
  Task<SecondsWait> limited = TasksExtensions::WaitTimeout(gameWait, Seconds(1));
  headless.Step(60);
  EXPECT_THROW(limited.Result(), TimeoutError);
  EXPECT_FALSE(gameWait.IsDone());
}

// Both outcomes arrive before the limit and without a frame in between; the original error text
// must survive instead of being replaced by a timeout.
TEST_F(TasksExtensionsTest, FailureAndCancellationOfTheTaskPassThrough) {
  TaskCompletionSource<int> failing;
  TaskCompletionSource<int> canceled;
  Task<int> limitedFailure = TasksExtensions::WaitTimeout(failing.task(), Seconds(1));
  Task<int> limitedCancel = TasksExtensions::WaitTimeout(canceled.task(), Seconds(1));
  failing.TrySetException(std::make_exception_ptr(std::runtime_error("boom")));
  canceled.TrySetCanceled();
  EXPECT_EQ(ErrorOf(limitedFailure), "boom");
  EXPECT_TRUE(limitedCancel.IsCanceled());
}

// Gives the same answer to every address, so requests in these tests need no network.
class FixedResponder : public WebRequestResponder {
 public:
  explicit FixedResponder(WebResponse response) : response_(std::move(response)) {}
  WebResponse Respond(const std::string&) override { return response_; }

 private:
  WebResponse response_;
};

// The result kind decides, not the code: a processing error with status 200 still gives -1. A
// failed request is no failed task either, so callers must look at the value.
TEST_F(TasksExtensionsTest, WebRequestCompletesWithItsStatusCodeOnlyWhenItSucceeded) {
  struct Case {
    WebRequestResult result;
    std::int64_t responseCode;
    std::int64_t expected;
  };
  const Case cases[] = {
      {WebRequestResult::Success, 200, 200},
      {WebRequestResult::Success, 204, 204},
      {WebRequestResult::ProtocolError, 404, -1},
      {WebRequestResult::ConnectionError, 0, -1},
      {WebRequestResult::DataProcessingError, 200, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.responseCode);
    // Replaced before each request is made; the engine takes ownership of the responder.
    headless.engine().webRequests().SetResponder(
        std::make_unique<FixedResponder>(WebResponse{c.result, c.responseCode, ""}));
    Task<std::int64_t> status = TasksExtensions::GetAwaiter(WebRequestOperation::Get("https://example.org/ping"));
    EXPECT_FALSE(status.IsDone());
    headless.Step(3);
    ASSERT_TRUE(status.IsSucceeded());
    EXPECT_EQ(status.Result(), c.expected);
  }
}

TEST_F(TasksExtensionsTest, AssetLoadCompletesWithTheTextOrNone) {
  std::filesystem::create_directories(assets.path() / "Data");
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // load starts.
  std::ofstream(assets.path() / "Data" / "Levels.txt") << "a\tb\n";
  Task<std::optional<std::string>> found = TasksExtensions::GetAwaiter(AssetLoadRequest::LoadText("Data/Levels"));
  // Paths are given without the extension. A missing file completes the task with no text instead
  // of failing it.
  Task<std::optional<std::string>> missing = TasksExtensions::GetAwaiter(AssetLoadRequest::LoadText("Data/Nothing"));
  headless.Step(2);
  ASSERT_TRUE(found.IsSucceeded());
  EXPECT_EQ(found.Result(), std::optional<std::string>("a\tb\n"));
  ASSERT_TRUE(missing.IsSucceeded());
  EXPECT_EQ(missing.Result(), std::nullopt);
}

}  // namespace
}  // namespace Velmora
