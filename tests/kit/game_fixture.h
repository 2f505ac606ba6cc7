#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math_types.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/engine_services.h"

class PlayingController;

// A headless engine running the authored game scene, with a board of a chosen size set up the way the
// start action sets one up (size, every SetUp), but with no game begun: tests put a picture on it
// (SetUpBoard) or begin a real game (StartGame). Touches are given in world coordinates.
class GameFixture {
 public:
  struct Options {
    bool smallBoard = true;
    // The lesson is pending, as on a first launch.
    bool tutorial = false;
    std::uint32_t seed = 1;
  };

  GameFixture();
  explicit GameFixture(Options options);
  // On services of the test's own (a preferences store that records what is asked of it).
  GameFixture(Options options, EngineServices services);
  ~GameFixture();
  GameFixture(const GameFixture&) = delete;
  GameFixture& operator=(const GameFixture&) = delete;

  HeadlessEngine& headless() { return *headless_; }
  PlayingController& controller();

  // A picture of the board (see BoardPicture), put on it and brought into the grid; the game waits for the
  // player (PLAY), as after a quiet end of turn.
  void SetUpBoard(const std::vector<std::string>& picture, const std::string& preview = "");
  // The start action of the start screen: a new game with its opening rows, run until the player may move.
  void StartGame();

  void Step(int frames = 1) { headless_->Step(frames); }
  void RunSeconds(double seconds) { headless_->RunSeconds(seconds); }
  // Steps frames until `done` holds (true) or `seconds` of frames have passed (false).
  bool RunUntil(const std::function<bool()>& done, double seconds = 30);
  // Runs until the board routine hands the game back to the player.
  bool RunUntilPlay(double seconds = 30);

  // The primary pointer, at world points; each call is fed for the next frame.
  void PointerDown(Vec2 world);
  void PointerMove(Vec2 world);
  void PointerUp(Vec2 world);
  // Press at `from`, one frame, move to `to`, one frame, release there, one frame.
  void Drag(Vec2 from, Vec2 to);
  // Press and release at one point, a frame each.
  void Tap(Vec2 world);

 private:
  std::unique_ptr<HeadlessEngine> headless_;
};
