/*
 * Plays a turn on rules_: each Play method makes its own opening change, then Finish alternates
 * Cascade and Rise until the game is over, the board settles or the previews run out. Points and
 * rows gather in a Counts handed along by reference, while combo_ and prevCombo_ stay in the
 * object, so the next call goes on from the board and series this one left.
 */
#include "game/board_turn.h"

#include <algorithm>
#include <cassert>

void BoardTurn::Remove(const BoardRules::Removal& removal, Counts& counts) {
  for (const BoardRules::Blast& blast : removal.blasts) {
    // Asked before the Take loop, because taking a chained block can unlock it and change the
    // answer.
    if (!rules_.block(blast.special).chained) ++counts.specialBlasts;
  }
  for (std::size_t i = 0; i < removal.fullRows.size(); ++i) {
    ++combo_;
    ++counts.rowsCleared;
    counts.maxCombo = std::max(counts.maxCombo, combo_);
  }
  if (removal.entries.empty()) return;
  // Read after the step's full rows are all counted: with combo_ at 1, two rows found together pay
  // for their blocks at combo 3.
  const int multiplier = BoardRules::ComboMultiplier(combo_);
  for (int index : removal.entries) {
    const BoardRules::Taken taken = rules_.Take(index, multiplier);
    if (taken.unlocked) ++counts.chainsUnlocked;
    counts.points = BoardRules::AddPoints(counts.points, taken.points);
  }
  prevCombo_ = combo_;
}

void BoardTurn::Cascade(Counts& counts) {
  while (!rules_.PlanFall().empty()) Remove(rules_.FullRows(), counts);
}

void BoardTurn::Rise(const std::string& preview) {
  std::string problem;
  const auto row = BoardText::Parse({preview}, problem);
  assert(row && "the game's own preview picture parses");
  std::vector<BoardBlock> risen;
  for (const BoardText::Block& drawn : *row)
    risen.push_back(BoardBlock{drawn.x, 0, drawn.width, drawn.chained, drawn.special, false});
  rules_.Rise(risen);
}

BoardTurn::Result BoardTurn::Finish(Result result, const std::vector<std::string>& previews) {
  Cascade(result.counts);
  // This return comes before ComboAfterTurn, so combo_ stays as the clears left it.
  if (previews.empty()) return result;
  Rise(previews[0]);
  result.previewsUsed = 1;
  Cascade(result.counts);
  for (;;) {
    combo_ = BoardRules::ComboAfterTurn(combo_, prevCombo_);
    const BoardRules::TurnEnd end = rules_.EndOfTurn();
    if (end.gameOver) {
      result.gameOver = true;
      return result;
    }
    // A board left without a move raises the next row by itself, as a turn without a move.
    if (end.refill == 0 && rules_.AnyBlockCanMove()) return result;
    // The first rise counts too: with two previews one extra rise is served, and the next one
    // wanted sets previewMissing.
    if (result.previewsUsed >= static_cast<int>(previews.size())) {
      result.previewMissing = true;
      return result;
    }
    Rise(previews[static_cast<std::size_t>(result.previewsUsed++)]);
    Cascade(result.counts);
  }
}

BoardTurn::Result BoardTurn::PlaySlide(const BoardRules::Slide& slide, const std::vector<std::string>& previews) {
  // A move made counts as a turn of the series until a turn ends without a clear.
  ++prevCombo_;
  rules_.MoveTo(slide.block, slide.toX);
  return Finish(Result{}, previews);
}

BoardTurn::Result BoardTurn::PlayHammer(int block, const std::vector<std::string>& previews) {
  Result result;
  // No full rows are passed, so combo_ does not grow; the block pays at the current multiplier.
  Remove(BoardRules::Removal{{block}, {}, {}}, result.counts);
  return Finish(result, previews);
}

BoardTurn::Result BoardTurn::PlaySword(int row, const std::vector<std::string>& previews) {
  Result result;
  Remove(BoardRules::Removal{rules_.Takings(rules_.BlocksInRow(row)), {}, {}}, result.counts);
  return Finish(result, previews);
}

void BoardTurn::SecondChanceSweep(int limit) {
  std::vector<int> taken;
  for (int row = rules_.height() - 1; row >= limit; --row) {
    const std::vector<int> inRow = rules_.Takings(rules_.BlocksInRow(row));
    taken.insert(taken.end(), inRow.begin(), inRow.end());
  }
  // The rows are all gathered before the first removal; IsGone skips an index listed twice.
  for (int index : taken) {
    if (!rules_.IsGone(index)) rules_.Remove(index);
  }
}
