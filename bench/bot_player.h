#pragma once

#include <random>
#include <string>

#include "platform/headless/headless_engine.h"

// A player who slides a random movable block one cell towards a free side whenever the game waits,
// declines second chances and restarts after a game over: the benchmarks' stand-in for a person.
class BotPlayer {
 public:
  explicit BotPlayer(HeadlessEngine& headless, unsigned seed = 12345);

  // Starts a game on the large board from the start screen of a started app.
  static void StartGame(HeadlessEngine& headless);
  // One decision of the player followed by the frames it takes (one frame when there is nothing to do).
  void Play();

  long moves() const { return moves_; }
  long restarts() const { return restarts_; }

 private:
  bool TryMove();

  HeadlessEngine& headless_;
  std::mt19937 random_;
  long moves_ = 0;
  long restarts_ = 0;
};
