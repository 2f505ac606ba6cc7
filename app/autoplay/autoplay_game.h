#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_policy.h"
#include "app/autoplay/autoplay_record.h"

struct AutoplaySettings {
  bool large = false;
  AutoplayPolicy policy = AutoplayPolicy::Greedy;
  bool boosters = false;
  bool secondChance = false;
  // A game still going after this many turns is ended by the bot.
  int maxTurns = 5000;
  std::filesystem::path assetRoot;
};

// The first turn after which the game showed something other than the bot's board model predicted, or
// the bot could not go on (a control it needed could not be pressed, the game stopped answering).
struct AutoplayDisagreement {
  int turn = 0;
  std::string action;
  std::string what;
  std::vector<std::string> predicted;
  std::vector<std::string> shown;
  std::string Describe() const;
};

struct AutoplayOutcome {
  AutoplayRecord record;
  std::optional<AutoplayDisagreement> disagreement;
};

// One whole game on the real game, headless, in an engine of its own: the board and start pressed on the
// menu, every slide a press, drag and release on the block, boosters tapped, the second-chance offer
// answered, until the game-over screen shows.
AutoplayOutcome PlayAutoplayGame(const AutoplaySettings& settings, std::uint32_t seed);
