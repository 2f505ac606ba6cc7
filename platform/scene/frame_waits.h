#pragma once

#include <functional>

// Wait instructions a FrameRoutine can co_await.

// Seconds of game time (scaled by the time scale; stands still while it is 0).
struct SecondsWait {
  float seconds = 0;
};

// Seconds of real time since start-up (goes on while the game is paused).
struct RealSecondsWait {
  double seconds = 0;
};

// Resumes after the current frame has been drawn.
struct WaitForEndOfFrame {};

// Resumes in the next frame, at the routine step.
struct WaitForNextFrame {};

// Resumes at the routine step of the first later frame in which the condition holds.
struct WaitUntil {
  std::function<bool()> condition;
};
