#pragma once

#include <cstdint>

class Engine;
class FrameBackend;

// The one frame loop: runs the engine's frames on whichever backend the program chose. Draws through
// the backend at the engine's drawing step.
class FrameDriver {
 public:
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
};
