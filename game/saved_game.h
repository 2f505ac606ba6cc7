#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/random_source.h"

// A game in progress at the quiet end of a turn, as it is kept between runs: one JSON document under one
// preferences key, so it is written in one set. Reading it back checks every field, since the file or the
// page's storage may hold anything: a document the rules could not have produced is refused.
struct SavedGame {
  static constexpr int kVersion = 1;
  // Rows below the board: the preview row, and the first row of a game, which never rises.
  static constexpr int kPreviewRow = -1;
  static constexpr int kFirstRow = -2;
  // Restoring replays the random source's draws; beyond this a document is taken for damaged.
  static constexpr unsigned long long kMaxDraws = 100000000ULL;

  struct Block {
    int x = 0;
    int row = 0;
    int width = 1;
    int color = 0;
    bool chained = false;
    bool special = false;
    // The entry of the line list the block last rose with (the game's X_InBoard).
    int line = 0;
    friend bool operator==(const Block&, const Block&) = default;
  };

  bool smallBoard = true;
  int width = 8;
  int height = 10;
  // The line list in order, each line's blocks left to right as they were created.
  std::vector<std::vector<Block>> lines;
  int score = 0;
  int best = 0;
  int combo = 0;
  // Moves counted for the combo (the game's prevComboScore).
  int comboMoves = 0;
  // Hammer, sword, free move.
  std::vector<int> boosters{0, 0, 0};
  int secondChances = 0;
  bool lessonDone = true;
  RandomSource::State random;

  friend bool operator==(const SavedGame&, const SavedGame&) = default;

  std::string ToJson() const;
  // None, with `problem` said in a few words, when the text is not a game this build can resume.
  static std::optional<SavedGame> Parse(const std::string& text, std::string& problem);
};
