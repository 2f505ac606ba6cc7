#pragma once

#include <memory>
#include <string>

#include "app/play_options.h"

class Engine;
class FrameDriver;
class SdlBackend;
class SimulatedServices;

// `shiftstack play` in real time: the game in a window on the desktop backend, the real start-up, the
// simulated SDKs answering from their own thread as real ones do, preferences in a file, frames as fast as
// the wall clock allows (at most 60 a second).
class DesktopApp {
 public:
  // Opens the window and starts the app; none, with the reason in `error`, when no window can open.
  static std::unique_ptr<DesktopApp> Open(const PlayOptions& options, std::string& error);
  ~DesktopApp();
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;

  // Runs until the window closes, a signal asks to quit, or the app quits. The exit status.
  int Run();

 private:
  explicit DesktopApp(const PlayOptions& options);

  PlayOptions options_;
  std::unique_ptr<SimulatedServices> services_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<SdlBackend> backend_;
  std::unique_ptr<FrameDriver> driver_;
};
