#pragma once

#include <exception>
#include <utility>

#include "platform/core/coroutine.h"
#include "platform/scene/frame_waits.h"

namespace routine_detail {
struct RoutineRecord;
// Called by the awaiters: the routine of `record` suspends in `handle` until the wait ends.
void SuspendOn(RoutineRecord* record, coro::coroutine_handle<> handle, const SecondsWait& wait);
void SuspendOn(RoutineRecord* record, coro::coroutine_handle<> handle, const RealSecondsWait& wait);
void SuspendOn(RoutineRecord* record, coro::coroutine_handle<> handle, const WaitForEndOfFrame& wait);
void SuspendOn(RoutineRecord* record, coro::coroutine_handle<> handle, const WaitForNextFrame& wait);
void SuspendOn(RoutineRecord* record, coro::coroutine_handle<> handle, WaitUntil wait);
void MarkFinished(RoutineRecord* record);
}  // namespace routine_detail

// A resumable routine stepped by the engine on the main thread. Write it as a coroutine returning
// FrameRoutine and start it with SceneComponent::StartRoutine. Inside, co_await a wait (SecondsWait,
// WaitForEndOfFrame, WaitForNextFrame, RealSecondsWait, WaitUntil), anything with IsDone() (an asset
// load, a task), or another FrameRoutine, which then runs as a nested step of this one.
class FrameRoutine {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    coro::coroutine_handle<> await_suspend(Handle handle) noexcept {
      promise_type& promise = handle.promise();
      if (promise.continuation) return promise.continuation;
      routine_detail::MarkFinished(promise.record);
      return coro::noop_coroutine();
    }
    void await_resume() noexcept {}
  };

  template <class Wait>
  struct WaitAwaiter {
    Wait wait;
    routine_detail::RoutineRecord* record;
    bool await_ready() noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> handle) { routine_detail::SuspendOn(record, handle, std::move(wait)); }
    void await_resume() noexcept {}
  };

  template <class Pending>
  struct PendingAwaiter {
    Pending pending;
    routine_detail::RoutineRecord* record;
    bool await_ready() { return pending.IsDone(); }
    void await_suspend(coro::coroutine_handle<> handle) {
      routine_detail::SuspendOn(record, handle, WaitUntil{[p = pending] { return p.IsDone(); }});
    }
    void await_resume() noexcept {}
  };

  // Owns the nested routine's frame for as long as the parent waits on it.
  struct NestedAwaiter {
    Handle child;
    routine_detail::RoutineRecord* record;
    NestedAwaiter(Handle c, routine_detail::RoutineRecord* r) : child(c), record(r) {}
    NestedAwaiter(NestedAwaiter&& other) noexcept : child(std::exchange(other.child, {})), record(other.record) {}
    NestedAwaiter(const NestedAwaiter&) = delete;
    ~NestedAwaiter() {
      if (child) child.destroy();
    }
    bool await_ready() noexcept { return !child; }
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<> parent) {
      child.promise().record = record;
      child.promise().continuation = parent;
      return child;
    }
    void await_resume() {
      if (child && child.promise().error) std::rethrow_exception(child.promise().error);
    }
  };

  struct promise_type {
    routine_detail::RoutineRecord* record = nullptr;
    coro::coroutine_handle<> continuation;
    std::exception_ptr error;

    FrameRoutine get_return_object() { return FrameRoutine(Handle::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }

    WaitAwaiter<SecondsWait> await_transform(SecondsWait wait) { return {wait, record}; }
    WaitAwaiter<RealSecondsWait> await_transform(RealSecondsWait wait) { return {wait, record}; }
    WaitAwaiter<WaitForEndOfFrame> await_transform(WaitForEndOfFrame wait) { return {wait, record}; }
    WaitAwaiter<WaitForNextFrame> await_transform(WaitForNextFrame wait) { return {wait, record}; }
    WaitAwaiter<WaitUntil> await_transform(WaitUntil wait) { return {std::move(wait), record}; }
    NestedAwaiter await_transform(FrameRoutine&& child) { return NestedAwaiter(child.Release(), record); }
    // Anything that reports completion through IsDone(): asset loads, tasks, web requests.
    // Already done: the routine goes straight on.
    template <class Pending, class = decltype(std::declval<const Pending&>().IsDone())>
    PendingAwaiter<Pending> await_transform(const Pending& pending) {
      return {pending, record};
    }
  };

  FrameRoutine() = default;
  FrameRoutine(FrameRoutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  FrameRoutine& operator=(FrameRoutine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  FrameRoutine(const FrameRoutine&) = delete;
  FrameRoutine& operator=(const FrameRoutine&) = delete;
  ~FrameRoutine() { Reset(); }

  explicit operator bool() const { return static_cast<bool>(handle_); }
  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit FrameRoutine(Handle handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }

  Handle handle_;
};
