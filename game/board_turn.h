#pragma once

#include <string>
#include <vector>

#include "game/board_rules.h"

// A whole turn played on the rules in the order the board routine plays it: falls and clears until nothing
// falls, the rise of the preview row, falls and clears again, then the end of the turn with its refills and
// the rises of a board left without a move, each taking the next preview; with the combo counter carried from
// turn to turn. It predicts, from what the game shows, what the game will show after the turn.
class BoardTurn {
 public:
  struct Counts {
    int points = 0;
    int rowsCleared = 0;
    int chainsUnlocked = 0;
    int specialBlasts = 0;
    int maxCombo = 0;
  };
  struct Result {
    Counts counts;
    bool gameOver = false;
    int previewsUsed = 0;
    // A refill or a rise of a board left without a move wanted a row that was not among the previews given.
    bool previewMissing = false;
  };

  BoardTurn(BoardRules rules, int combo) : rules_(std::move(rules)), combo_(combo), prevCombo_(combo) {}
  BoardTurn(int width, int height, const std::vector<std::string>& picture, int combo)
      : BoardTurn(BoardRules::FromPicture(width, height, picture), combo) {}

  const BoardRules& rules() const { return rules_; }
  int combo() const { return combo_; }

  // Without previews the turn stops before the rise (a look further ahead than the game shows).
  Result PlaySlide(const BoardRules::Slide& slide, const std::vector<std::string>& previews);
  // The same after a hammer tap on a block or a sword tap on a row.
  Result PlayHammer(int block, const std::vector<std::string>& previews);
  Result PlaySword(int row, const std::vector<std::string>& previews);
  // Rows from `limit` up emptied by the second chance's sweep, from the top down; nothing falls.
  void SecondChanceSweep(int limit);

 private:
  void Remove(const BoardRules::Removal& removal, Counts& counts);
  void Cascade(Counts& counts);
  void Rise(const std::string& preview);
  Result Finish(Result result, const std::vector<std::string>& previews);

  BoardRules rules_;
  int combo_;
  int prevCombo_;
};
