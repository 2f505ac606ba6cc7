#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// The figures of one game the bot played.
struct AutoplayRecord {
  std::string board;
  std::uint32_t seed = 0;
  std::string policy;
  int score = 0;
  int turns = 0;
  double minutes = 0;
  int maxCombo = 0;
  int rowsCleared = 0;
  int chainsUnlocked = 0;
  int specialBlasts = 0;
  int boostersUsed = 0;
  int secondChances = 0;
  // "gameOver", or why the bot stopped first: "stuck" (nothing can move, no booster left) or "turnLimit".
  std::string ending = "gameOver";
  // The score the game showed after each turn.
  std::vector<int> scoreByTurn;
  long frames = 0;

  friend bool operator==(const AutoplayRecord&, const AutoplayRecord&) = default;
};

// Every field under its own name, in the order above, minutes exact: the line a job sends back for each
// game reads back into the same record, and the report's entry of a game is made from it.
void to_json(nlohmann::ordered_json& json, const AutoplayRecord& record);
void from_json(const nlohmann::ordered_json& json, AutoplayRecord& record);
