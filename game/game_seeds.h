#pragma once

#include <cstdint>

// Where each game's random draws begin. Until started, a game draws on from wherever the games before it
// left the process's random source, so a script replays byte for byte. Once started (the desktop window),
// every new game and every restart reseeds the source with the next seed of a sequence that begins at the
// first seed, and logs that seed in one line: `play --seed N` then opens with the game that drew from N.
class GameSeeds {
 public:
  static void Start(std::uint32_t firstSeed);
  // A new game's rows are about to be drawn.
  static void BeginGame();
};
