#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The latest one-shots played in this process (a ring of `capacity` entries, oldest first), with the volume
// each was heard at, for tests; the sim runner's trace hears every one as it plays through the listener.
// Main thread only; cleared, and the capacity reset, when an engine shuts down.
class AudioLog {
 public:
  struct OneShot {
    std::string clip;
    float volume = 0;
  };
  using Listener = std::function<void(const std::string& clip, float volume)>;

  static void RecordOneShot(const std::string& clip, float volume);
  static constexpr std::size_t kDefaultCapacity = 256;

  static const std::vector<OneShot>& oneShots();
  // How many one-shots were recorded since the last Clear, those the ring has dropped included: a reader
  // that plays them as they come compares it with what it has heard.
  static std::uint64_t recordedCount();
  static void Clear();
  // Keeps at most `capacity` entries (at least one), dropping the oldest.
  static void SetCapacity(std::size_t capacity);
  // Called for each one-shot as it plays; one listener at a time (none to remove it).
  static void SetListener(Listener listener);
};
