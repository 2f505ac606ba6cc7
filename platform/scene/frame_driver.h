#pragma once

#include <cstdint>

class Engine;
class FrameBackend;

// The one frame loop: runs the engine's frames on whichever backend the program chose. Draws through
// the backend at the engine's drawing step.
//
// A frame that took longer than kLongestStep (a hitch: a collection, art rasterised on first use, a
// busy phone) is advanced as several engine frames of equal length, drawn once at the last: the game
// then sees ordinary frame times, so a wait ends after the move it waits for, as at a steady rate. The
// input of the frame reaches the first of them only.
class FrameDriver {
 public:
  static constexpr double kLongestStep = 1.0 / 20;

  FrameDriver(Engine& engine, FrameBackend& backend);
  ~FrameDriver();
  FrameDriver(const FrameDriver&) = delete;
  FrameDriver& operator=(const FrameDriver&) = delete;

  void RunFrame();
  void RunFrames(std::int64_t frames);
  // Runs frames until the backend asks to quit; returns the number of frames run.
  std::int64_t RunUntilQuit();

 private:
  Engine& engine_;
  FrameBackend& backend_;
  bool drawing_ = true;
};
