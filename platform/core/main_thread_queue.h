#pragma once

#include <functional>
#include <mutex>
#include <vector>

// Work handed to the main thread from other threads (SDK callbacks); run once per frame, in posting order.
class MainThreadQueue {
 public:
  void Post(std::function<void()> work);
  // Runs what was posted before the call; work posted while draining waits for the next drain.
  // Whether anything ran.
  bool Drain();
  void Clear();

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> pending_;
};
