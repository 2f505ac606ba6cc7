#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// How a simulated SDK delivers its callbacks.
enum class SimDelivery {
  // On a thread of the simulator's own, after wall-clock delays, like the real SDKs.
  Threaded,
  // On the main thread, in the engine frame whose real time reaches the delay (step 7 of the frame), so
  // tests and the sim runner know the frame in advance.
  Deterministic,
};

// Runs a simulator's callbacks after a delay, in the order of their due times (then of scheduling).
// Thread-safe. Work still pending at shutdown is dropped; the thread is joined.
class SimScheduler {
 public:
  explicit SimScheduler(SimDelivery delivery);
  ~SimScheduler();
  SimScheduler(const SimScheduler&) = delete;
  SimScheduler& operator=(const SimScheduler&) = delete;

  SimDelivery delivery() const { return delivery_; }
  // Deterministic delivery reads the engine's clock and timers, so it must be called on the main thread
  // of a running engine.
  void Schedule(double seconds, std::function<void()> work);
  // The thread that runs threaded work (the default id in deterministic mode).
  std::thread::id threadId() const { return thread_.get_id(); }
  void Shutdown();

 private:
  using Clock = std::chrono::steady_clock;
  struct Item {
    Clock::time_point due;
    std::uint64_t sequence;
    std::function<void()> work;
  };

  void RunThread();

  SimDelivery delivery_;
  std::shared_ptr<bool> alive_;  // deterministic work checks it on the main thread
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<Item> queue_;
  std::uint64_t nextSequence_ = 1;
  bool stopping_ = false;
  std::thread thread_;
};
