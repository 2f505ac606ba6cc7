#pragma once

#include <chrono>

#include "platform/scene/frame_waits.h"

namespace Velmora {

// Ready-made waits of game time. Every call makes a new wait object; use one per wait.
class Tasks {
 public:
  static SecondsWait WaitForOneMinute() { return SecondsWait{60.0f}; }
  static SecondsWait WaitForOneSecond() { return SecondsWait{1.0f}; }
  // One sixtieth of a second of game time: a timed wait, not a wait for the next frame.
  static SecondsWait WaitForOneFrame() { return SecondsWait{0.016666668f}; }
  static SecondsWait WaitForAFewSeconds(float seconds) { return SecondsWait{seconds}; }
  template <class Rep, class Period>
  static SecondsWait WaitForAFewSeconds(std::chrono::duration<Rep, Period> duration) {
    return SecondsWait{static_cast<float>(std::chrono::duration<double>(duration).count())};
  }
};

}  // namespace Velmora
