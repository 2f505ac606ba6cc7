#pragma once

#include <functional>
#include <string>
#include <vector>

// Every one-shot played in this process, with the volume it was heard at, for the sim runner's trace and
// for tests. Main thread only; cleared when an engine shuts down.
class AudioLog {
 public:
  struct OneShot {
    std::string clip;
    float volume = 0;
  };
  using Listener = std::function<void(const std::string& clip, float volume)>;

  static void RecordOneShot(const std::string& clip, float volume);
  static const std::vector<OneShot>& oneShots();
  static void Clear();
  // Called for each one-shot as it plays; one listener at a time (none to remove it).
  static void SetListener(Listener listener);
};
