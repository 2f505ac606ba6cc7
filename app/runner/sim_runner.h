#pragma once

#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/runner/sim_options.h"

class FrameBackend;
class HeadlessApp;

// `shiftstack sim`: plays a script on the real game, headless, and prints what happens as lines of a
// keyword and one JSON object. Commands run as they are read, and the output is flushed after each one,
// so another program can drive the runner through a pipe.
class SimRunner {
 public:
  // With a presenter (a window) the frames are shown as they run, and a request to quit from it ends
  // the script.
  SimRunner(const SimOptions& options, std::ostream& out, FrameBackend* presenter = nullptr);
  ~SimRunner();
  SimRunner(const SimRunner&) = delete;
  SimRunner& operator=(const SimRunner&) = delete;

  // Runs the script to its end. 0, or 2 after a line that could not be run (its error line printed).
  int Run(std::istream& script);
  // After the script: frames go on until the presenter or the app asks to quit (the player's turn).
  void RunUntilQuit();
  // Whether the script ended with the quit command or the presenter asked to quit.
  bool quit() const { return quit_; }

 private:
  struct Failure {
    std::string text;
  };
  using Words = std::vector<std::string>;

  void RunCommand(const Words& words);
  void EnsureStarted();
  void Emit(const std::string& keyword, const std::string& json);

  void Pref(const Words& words);
  void Wait(const Words& words);
  void Settle(const Words& words);
  void Click(const Words& words);
  void Tap(const Words& words);
  void Drag(const Words& words);
  void Pointer(const Words& words);
  void Touches(const Words& words);
  void Back(const Words& words);
  void Layout(const std::vector<std::string>& rows);
  void Ads(const Words& words);
  void Network(const Words& words);
  void Dump();

  SimOptions options_;
  std::ostream& out_;
  std::unique_ptr<HeadlessApp> app_;
  int logSink_ = 0;
  bool quit_ = false;
};
