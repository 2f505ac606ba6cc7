#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace cancellation_detail {
struct State {
  std::mutex mutex;
  bool canceled = false;
  int nextId = 1;
  std::map<int, std::function<void()>> callbacks;
};
}  // namespace cancellation_detail

// The observing side of a cancellation: code that can be cancelled registers what to do.
class CancellationToken {
 public:
  CancellationToken() = default;
  explicit CancellationToken(std::shared_ptr<cancellation_detail::State> state) : state_(std::move(state)) {}

  bool CanBeCanceled() const { return static_cast<bool>(state_); }
  bool IsCancellationRequested() const;
  // Runs `callback` on cancellation (at once if already cancelled); returns an id for Unregister.
  int Register(std::function<void()> callback) const;
  void Unregister(int id) const;

 private:
  std::shared_ptr<cancellation_detail::State> state_;
};

class CancellationSource {
 public:
  CancellationSource() : state_(std::make_shared<cancellation_detail::State>()) {}
  CancellationToken Token() const { return CancellationToken(state_); }
  void Cancel();
  bool IsCancellationRequested() const { return Token().IsCancellationRequested(); }

 private:
  std::shared_ptr<cancellation_detail::State> state_;
};
