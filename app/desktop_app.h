#pragma once

#include <memory>
#include <string>

#include "app/play_options.h"

class AdOverlay;
class Engine;
class FrameDriver;
class RealTimeClock;
class SdlBackend;
class SimulatedServices;

// `shiftstack play`: the game in a window on the desktop backend with the real start-up. In real time the
// simulated SDKs answer from their own thread as real ones do and frames take the time the wall clock
// says. With a script the runner plays it in the window exactly as `shiftstack sim` does (1/60 s a
// frame, deterministic SDKs), and the window then stays open for the player.
class DesktopApp {
 public:
  // Opens the window and starts the app; none, with the reason in `error`, when no window can open.
  static std::unique_ptr<DesktopApp> Open(const PlayOptions& options, std::string& error);
  ~DesktopApp();
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;

  // Runs until the window closes, a signal asks to quit, the script quits or the app quits. The exit
  // status.
  int Run();

 private:
  explicit DesktopApp(const PlayOptions& options);
  void StartRealTime(std::unique_ptr<RealTimeClock> clock);
  int RunScript();

  PlayOptions options_;
  std::unique_ptr<SdlBackend> backend_;
  std::unique_ptr<SimulatedServices> services_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<FrameDriver> driver_;
  std::unique_ptr<AdOverlay> adOverlay_;
};
