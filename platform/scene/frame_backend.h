#pragma once

class Engine;

// What a platform supplies to the frame loop. Each backend fills these hooks and the shared driver
// (FrameDriver) runs the frames, so headless, desktop and browser never grow a loop of their own.
class FrameBackend {
 public:
  virtual ~FrameBackend() = default;

  // Before a frame: hands the input events and screen values (size, safe area, cutouts, focus) that
  // arrived since the last frame to the engine.
  virtual void PollEvents(Engine& engine) = 0;
  // At the time step, once the input is sampled: moves or reads the backend's real-time clock and
  // returns the frame's real time.
  virtual double NextFrameSeconds() = 0;
  // Step 10 of the frame: draws the kept state.
  virtual void Draw(Engine& engine) = 0;
  // After the frame: plays what the frame's audio sources asked for, presents, paces the next frame.
  virtual void EndFrame(Engine& engine) = 0;
  // Whether the program should stop running frames (window closed, a signal, the app asked to quit).
  virtual bool QuitRequested(const Engine& engine) const = 0;
};
