/*
 * Runs work after a delay, in one of two ways fixed at construction: through the engine's real
 * timers, or on a thread of its own that sleeps until the earliest item is due. The mutex guards
 * the queue and the stop flag shared with that thread. Shutdown drops what is still pending.
 */
#include "platform/sim/sim_scheduler.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <string>

#include "platform/core/log.h"
#include "platform/core/real_timers.h"
#include "platform/scene/engine.h"

namespace {

// A fault in a receiver's callback is logged; the simulator (and the frame that delivered it) go on.
void RunGuarded(const std::function<void()>& work) {
  // An exception leaving the scheduler's thread would end the process.
  try {
    work();
  } catch (const std::exception& e) {
    Log::Error(std::string("SDK callback failed: ") + e.what());
  }
}

}  // namespace

SimScheduler::SimScheduler(SimDelivery delivery) : delivery_(delivery), alive_(std::make_shared<bool>(true)) {
  if (delivery_ == SimDelivery::Threaded) thread_ = std::thread([this] { RunThread(); });
}

SimScheduler::~SimScheduler() { Shutdown(); }

void SimScheduler::Schedule(double seconds, std::function<void()> work) {
  assert(work);
  if (seconds < 0) seconds = 0;
  if (delivery_ == SimDelivery::Deterministic) {
    assert(Engine::IsMainThread() && "deterministic delivery is driven by the engine's frames");
    if (!*alive_) return;
    // The timer may outlive the scheduler, so the callback holds only a weak flag and never
    // touches this.
    std::weak_ptr<bool> alive = alive_;
    Engine::Current().realTimers().Delay(seconds).ContinueWith([alive, work = std::move(work)] {
      std::shared_ptr<bool> flag = alive.lock();
      if (flag && *flag) RunGuarded(work);
    });
    return;
  }
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    queue_.push_back({due, nextSequence_++, std::move(work)});
  }
  // Wakes the thread even from a timed wait, as the new item may be due sooner.
  wake_.notify_one();
}

void SimScheduler::Shutdown() {
  *alive_ = false;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  // A callback already running finishes before join returns. A second Shutdown finds nothing to
  // join.
  if (thread_.joinable()) {
    assert(std::this_thread::get_id() != thread_.get_id() && "a simulator cannot be shut down from its own callback");
    thread_.join();
  }
  std::lock_guard lock(mutex_);
  queue_.clear();
}

void SimScheduler::RunThread() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (stopping_) return;
    if (queue_.empty()) {
      wake_.wait(lock);
      continue;
    }
    auto next = std::min_element(queue_.begin(), queue_.end(), [](const Item& a, const Item& b) {
      // Items due at the same instant run in the order they were scheduled.
      return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
    });
    if (next->due > Clock::now()) {
      // A copy: the queue may grow (and move its items) while the lock is released during the wait.
      const Clock::time_point due = next->due;
      wake_.wait_until(lock, due);
      continue;
    }
    // Taken out of the queue before unlocking, so the callback can call Schedule without deadlock.
    std::function<void()> work = std::move(next->work);
    queue_.erase(next);
    lock.unlock();
    RunGuarded(work);
    lock.lock();
  }
}
