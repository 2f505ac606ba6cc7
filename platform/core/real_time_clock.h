#pragma once

#include <atomic>
#include <chrono>

// Real time since start-up, in seconds. Injected so headless runs can use a fake clock.
class RealTimeClock {
 public:
  virtual ~RealTimeClock() = default;
  virtual double Now() const = 0;
};

// The machine's monotonic clock, counted from construction.
class SteadyRealTimeClock final : public RealTimeClock {
 public:
  SteadyRealTimeClock() : start_(std::chrono::steady_clock::now()) {}
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

// A clock that moves only when told to (tests, the headless runner). Readable from any thread.
class ManualRealTimeClock final : public RealTimeClock {
 public:
  double Now() const override { return now_.load(); }
  void Advance(double seconds) { now_.store(now_.load() + seconds); }
  void Set(double seconds) { now_.store(seconds); }

 private:
  std::atomic<double> now_{0};
};
