/*
 * Keeps the frames of coroutines waiting on tasks in one mutex-guarded set. Whoever removes a
 * handle from the set gains the sole right to resume or destroy that frame.
 */
#include "platform/core/task.h"

#include <unordered_set>

#include "platform/scene/engine.h"

namespace task_detail {

namespace {

struct SuspendedFrames {
  std::mutex mutex;
  std::unordered_set<void*> frames;
};

SuspendedFrames& Suspended() {
  static SuspendedFrames suspended;
  return suspended;
}

bool Untrack(coro::coroutine_handle<> handle) {
  SuspendedFrames& suspended = Suspended();
  std::lock_guard lock(suspended.mutex);
  return suspended.frames.erase(handle.address()) > 0;
}

}  // namespace

void TrackSuspended(coro::coroutine_handle<> handle) {
  SuspendedFrames& suspended = Suspended();
  std::lock_guard lock(suspended.mutex);
  suspended.frames.insert(handle.address());
}

void ResumeOnMainThread(coro::coroutine_handle<> handle) {
  // Mutable: older standard libraries resume only through a non-const handle.
  RunOnMainThread([handle]() mutable {
    // The check runs on the main thread just before resuming: a handle already taken by
    // DestroyAllSuspended must not be resumed, as its frame is gone.
    if (Untrack(handle)) handle.resume();
  });
}

void RunOnMainThread(std::function<void()> work) {
  if (Engine::IsMainThread()) {
    work();
  } else {
    Engine::PostToMainThread(std::move(work));
  }
}

void DestroyAllSuspended() {
  SuspendedFrames& suspended = Suspended();
  // Starts again from begin() each time, since destroying a frame runs destructors that may change
  // the set.
  for (;;) {
    void* address = nullptr;
    {
      std::lock_guard lock(suspended.mutex);
      if (suspended.frames.empty()) return;
      address = *suspended.frames.begin();
      suspended.frames.erase(suspended.frames.begin());
    }
    // Done outside the lock, because those destructors could complete a task and reach Untrack,
    // which takes the same mutex.
    coro::coroutine_handle<>::from_address(address).destroy();
  }
}

}  // namespace task_detail
