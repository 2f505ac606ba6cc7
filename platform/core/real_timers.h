#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/cancellation.h"
#include "platform/core/task.h"

// Delays in real time (they go on while the game is paused), for time limits.
class RealTimers {
 public:
  // Completes after `seconds` of real time, or is cancelled through `token`.
  Task<void> Delay(double seconds, CancellationToken token = {});
  // Step 7: completes the delays whose time has come, earliest first; whether any came.
  bool Fire(double now);
  std::size_t PendingCount() const { return timers_.size(); }

 private:
  // The timer, not the task, remembers its cancellation callback: a task continuation holding the token
  // would close a cycle (token -> callback -> task -> continuation -> token) that outlives the engine.
  struct Timer {
    double due;
    std::uint64_t sequence;
    TaskCompletionSource<void> source;
    CancellationToken token;
    int registration = 0;
  };
  std::vector<Timer> timers_;
  std::uint64_t nextSequence_ = 1;
};
