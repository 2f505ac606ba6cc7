#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/coroutine.h"

class TaskCanceledError : public std::runtime_error {
 public:
  TaskCanceledError() : std::runtime_error("A task was canceled.") {}
};

namespace task_detail {

struct Unit {};

// Suspended coroutines that await a task. The engine destroys those still waiting when it shuts
// down, so an await that never completes does not leak its frame.
void TrackSuspended(coro::coroutine_handle<> handle);
void ResumeOnMainThread(coro::coroutine_handle<> handle);
void DestroyAllSuspended();
// Runs `work` at once on the main thread, or posts it there from another thread.
void RunOnMainThread(std::function<void()> work);

template <class T>
struct TaskState {
  using Stored = std::conditional_t<std::is_void_v<T>, Unit, T>;
  enum class Status { Pending, Succeeded, Failed, Canceled };

  std::mutex mutex;
  Status status = Status::Pending;
  std::optional<Stored> value;
  std::exception_ptr error;
  std::vector<std::function<void()>> continuations;

  template <class Set>
  bool Complete(Set set) {
    std::vector<std::function<void()>> run;
    {
      std::lock_guard lock(mutex);
      if (status != Status::Pending) return false;
      set(*this);
      run.swap(continuations);
    }
    for (auto& continuation : run) continuation();
    return true;
  }
  bool IsDone() {
    std::lock_guard lock(mutex);
    return status != Status::Pending;
  }
};

}  // namespace task_detail

template <class T = void>
class Task;

namespace task_detail {

template <class T>
struct PromiseBase {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
  void return_value(T value) {
    state->Complete([&](TaskState<T>& s) {
      s.value.emplace(std::move(value));
      s.status = TaskState<T>::Status::Succeeded;
    });
  }
};

template <>
struct PromiseBase<void> {
  std::shared_ptr<TaskState<void>> state = std::make_shared<TaskState<void>>();
  void return_void() {
    state->Complete([](TaskState<void>& s) {
      s.value.emplace();
      s.status = TaskState<void>::Status::Succeeded;
    });
  }
};

}  // namespace task_detail

// A one-shot asynchronous result: a value, an error or a cancellation. A coroutine returning Task<T>
// starts at once; code that awaits a task resumes on the main thread after it completes (inline when it
// completes on the main thread, through the main-thread queue when it completes on another thread).
template <class T>
class Task {
 public:
  using State = task_detail::TaskState<T>;
  using Status = typename State::Status;

  struct promise_type : task_detail::PromiseBase<T> {
    Task get_return_object() { return Task(this->state); }
    coro::suspend_never initial_suspend() noexcept { return {}; }
    coro::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() {
      std::exception_ptr error = std::current_exception();
      bool canceled = false;
      try {
        std::rethrow_exception(error);
      } catch (const TaskCanceledError&) {
        canceled = true;
      } catch (...) {
      }
      this->state->Complete([&](State& s) {
        s.error = error;
        s.status = canceled ? Status::Canceled : Status::Failed;
      });
    }
  };

  struct Awaiter {
    std::shared_ptr<State> state;
    bool await_ready() { return state->IsDone(); }
    bool await_suspend(coro::coroutine_handle<> handle) {
      std::lock_guard lock(state->mutex);
      if (state->status != Status::Pending) return false;
      task_detail::TrackSuspended(handle);
      state->continuations.push_back([handle] { task_detail::ResumeOnMainThread(handle); });
      return true;
    }
    decltype(auto) await_resume() { return Task(state).Result(); }
  };

  Task() = default;
  explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}

  bool IsValid() const { return static_cast<bool>(state_); }
  bool IsDone() const { return state_->IsDone(); }
  bool IsCompleted() const { return IsDone(); }
  Status status() const {
    std::lock_guard lock(state_->mutex);
    return state_->status;
  }
  bool IsSucceeded() const { return status() == Status::Succeeded; }
  bool IsFaulted() const { return status() == Status::Failed; }
  bool IsCanceled() const { return status() == Status::Canceled; }
  std::exception_ptr Error() const {
    std::lock_guard lock(state_->mutex);
    return state_->error;
  }

  // The value of a completed task; rethrows its error or cancellation.
  decltype(auto) Result() const {
    std::lock_guard lock(state_->mutex);
    if (state_->status == Status::Pending) throw std::logic_error("Result of a task that has not completed");
    if (state_->error) std::rethrow_exception(state_->error);
    if (state_->status == Status::Canceled) throw TaskCanceledError();
    if constexpr (!std::is_void_v<T>) return T(*state_->value);
  }

  // Runs `work` on the main thread once the task has completed (at once if it already has).
  void ContinueWith(std::function<void()> work) const {
    {
      std::lock_guard lock(state_->mutex);
      if (state_->status == Status::Pending) {
        state_->continuations.push_back([work] { task_detail::RunOnMainThread(work); });
        return;
      }
    }
    task_detail::RunOnMainThread(std::move(work));
  }

  Awaiter operator co_await() const { return Awaiter{state_}; }

  static Task FromResult(typename State::Stored value) {
    auto state = std::make_shared<State>();
    state->value.emplace(std::move(value));
    state->status = Status::Succeeded;
    return Task(state);
  }

 private:
  std::shared_ptr<State> state_;
};

// The producing side of a task. Setting an outcome when the task already has one does nothing.
template <class T = void>
class TaskCompletionSource {
 public:
  using State = task_detail::TaskState<T>;

  TaskCompletionSource() : state_(std::make_shared<State>()) {}

  Task<T> task() const { return Task<T>(state_); }

  template <class U = T, class = std::enable_if_t<!std::is_void_v<U>>>
  bool TrySetResult(U value) {
    return state_->Complete([&](State& s) {
      s.value.emplace(std::move(value));
      s.status = State::Status::Succeeded;
    });
  }
  template <class U = T, class = std::enable_if_t<std::is_void_v<U>>>
  bool TrySetResult() {
    return state_->Complete([](State& s) {
      s.value.emplace();
      s.status = State::Status::Succeeded;
    });
  }
  bool TrySetException(std::exception_ptr error) {
    return state_->Complete([&](State& s) {
      s.error = error;
      s.status = State::Status::Failed;
    });
  }
  bool TrySetCanceled() {
    return state_->Complete([](State& s) { s.status = State::Status::Canceled; });
  }

 private:
  std::shared_ptr<State> state_;
};
