/*
 * Collects closures under a mutex and runs them in batches outside it.
 */
#include "platform/core/main_thread_queue.h"

void MainThreadQueue::Post(std::function<void()> work) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(work));
}

bool MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(pending_);
  }
  // The lock is released by now, so work may itself call Post without deadlock.
  for (auto& work : batch) work();
  return !batch.empty();
}

void MainThreadQueue::Clear() {
  std::lock_guard lock(mutex_);
  pending_.clear();
}
