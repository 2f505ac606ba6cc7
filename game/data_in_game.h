#pragma once

// The game's small persistent memory: best score per board, the running score and the two sound switches.
// A static holder, filled from the preferences once per run.
class DataInGame {
 public:
  DataInGame() = delete;

  static int BestScore8x8;
  static int BestScore10x10;
  static int CurrentScore;
  static float IsSoundSave;
  static float IsMusicSave;

  static void GetData();
  // Takes best scores the preferences hold above the holder's (another window of the game stored them):
  // a best score never goes down. True when one rose.
  static bool TakeStoredBest();
};
