#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/board_turn.h"

enum class AutoplayPolicy { Random, Greedy, Lookahead };

const char* AutoplayPolicyName(AutoplayPolicy policy);
std::optional<AutoplayPolicy> AutoplayPolicyNamed(const std::string& name);

// What the bot does next: a slide, a hammer tap on a block, a sword tap on a row, or nothing (stuck).
struct AutoplayChoice {
  enum class Kind { Slide, Hammer, Sword, None };
  Kind kind = Kind::None;
  BoardRules::Slide slide;
  int block = 0;
  int row = 0;
};

// A small seeded source of its own, so the bot's choices never draw on the game's random numbers.
class AutoplayRandom {
 public:
  explicit AutoplayRandom(std::uint64_t seed) : state_(seed * 2654435761u + 1) {}
  // 0 <= value < count.
  std::size_t Below(std::size_t count);

 private:
  std::uint64_t state_;
};

// Picks the next action on the board the game shows. Charges are the hammer's and the sword's; boosters
// are considered only with charges left, when no slide scores and the stack is near the top or stuck.
AutoplayChoice ChooseAutoplayAction(AutoplayPolicy policy, const BoardTurn& board, const std::string& preview,
                                    std::array<int, 2> charges, AutoplayRandom& random);
