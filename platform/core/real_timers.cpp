/*
 * Keeps pending delays in a list that Delay adds to and Fire sweeps. Cancelling completes a task
 * at once, but its entry stays, and is counted as pending, until the next Fire.
 */
#include "platform/core/real_timers.h"

#include <algorithm>

#include "platform/scene/engine.h"

Task<void> RealTimers::Delay(double seconds, CancellationToken token) {
  TaskCompletionSource<void> source;
  Task<void> task = source.task();
  if (token.IsCancellationRequested()) {
    source.TrySetCanceled();
    return task;
  }
  Timer& timer = timers_.emplace_back(Timer{Engine::Current().clock().Now() + seconds, nextSequence_++, source, {}, 0});
  if (token.CanBeCanceled()) {
    timer.token = token;
    // Captures a copy of the source, which shares the task's state, because the Timer itself moves
    // when the vector grows.
    timer.registration = token.Register([source]() mutable { source.TrySetCanceled(); });
  }
  return task;
}

bool RealTimers::Fire(double now) {
  std::vector<Timer> due;
  auto firstLater = std::stable_partition(timers_.begin(), timers_.end(), [&](const Timer& t) {
    // The same tolerance as routine waits: summed frame times fall just short of round values.
    return t.due <= now + 1e-7 || t.source.task().IsDone();
  });
  due.assign(timers_.begin(), firstLater);
  // Due entries leave the list before any completes: a continuation can run inline and call Delay,
  // which changes timers_.
  timers_.erase(timers_.begin(), firstLater);
  std::sort(due.begin(), due.end(),
            [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.sequence < b.sequence; });
  for (Timer& timer : due) {
    timer.token.Unregister(timer.registration);
    // Does nothing for an entry that was already cancelled.
    timer.source.TrySetResult();
  }
  return !due.empty();
}
