#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/cancellation.h"
#include "platform/core/real_timers.h"
#include "platform/core/task.h"
#include "platform/device/asset_load_request.h"
#include "platform/device/web_request.h"
#include "platform/scene/engine.h"
#include "platform/scene/frame_routine.h"
#include "platform/scene/frame_waits.h"
#include "toolkit/timeout_error.h"

namespace Velmora {

// Bridges the engine's waits and operations into tasks a coroutine can co_await, and puts a real-time
// limit on any task. The routines behind the awaiters run on RuntimeInstance.
class TasksExtensions {
 public:
  using Duration = std::chrono::duration<double>;

  // Completes with the wait itself once that much game time has passed.
  static Task<SecondsWait> GetAwaiter(SecondsWait self);
  // Completes with the loaded text, or none when nothing was found.
  static Task<std::optional<std::string>> GetAwaiter(AssetLoadRequest instruction);
  // Completes with the response status code when the request succeeded, else with -1; never fails.
  static Task<std::int64_t> GetAwaiter(WebRequestOperation instruction);

  static FrameRoutine ProcessAwaiter(TaskCompletionSource<SecondsWait> source, SecondsWait instruction);
  static FrameRoutine ProcessAwaiter(TaskCompletionSource<std::optional<std::string>> source,
                                     AssetLoadRequest instruction);
  static FrameRoutine ProcessAwaiter(TaskCompletionSource<std::int64_t> source, WebRequestOperation instruction);

  // Completes like `task` unless `timeout` of real time passes first; then fails with TimeoutError.
  // A timeout of zero or less sets no limit. `task` is not cancelled by a time-out.
  static Task<void> WaitTimeout(Task<void> task, Duration timeout);
  template <class T>
  static Task<T> WaitTimeout(Task<T> task, Duration timeout);

 private:
  // True when `task` completed first (also when both already have), false when `delay` did.
  template <class T>
  static Task<bool> FirstOf(const Task<T>& task, const Task<void>& delay) {
    TaskCompletionSource<bool> first;
    task.ContinueWith([first]() mutable { first.TrySetResult(true); });
    delay.ContinueWith([first]() mutable { first.TrySetResult(false); });
    return first.task();
  }
};

template <class T>
Task<T> TasksExtensions::WaitTimeout(Task<T> task, Duration timeout) {
  if (timeout.count() > 0) {
    CancellationSource limit;
    Task<void> delay = Engine::Current().realTimers().Delay(timeout.count(), limit.Token());
    if (!co_await FirstOf(task, delay)) throw TimeoutError();
    limit.Cancel();
  }
  co_return co_await task;
}

}  // namespace Velmora
