/*
 * Plays whole turns on a BoardTurn and compares the final picture, the counts and the combo. A
 * turn applies its action, lets blocks fall, takes full rows and raises preview rows as needed, so
 * one expected picture often covers several steps. The pictures are drawn as for BoardRules, with
 * row 0 as the last string. Further tests cover a preview list that runs short and the slides a
 * row allows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board_turn.h"

namespace {

constexpr int kWidth = 8;
constexpr int kHeight = 10;

// The picture padded with empty rows above to the board's height.
std::vector<std::string> Full(std::vector<std::string> rows) {
  while (static_cast<int>(rows.size()) < kHeight) rows.insert(rows.begin(), std::string(kWidth, '.'));
  return rows;
}

// Matches the leftmost cell and does not look at whether a block is gone, so it is meant for a
// board on which no turn has been played yet.
int BlockAt(const BoardTurn& board, int x, int row) {
  const std::vector<BoardBlock>& blocks = board.rules().blocks();
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (blocks[i].x == x && blocks[i].row == row) return static_cast<int>(i);
  }
  ADD_FAILURE() << "no block at (" << x << "," << row << ")";
  return 0;
}

// In the first case the single block slides to column 3, drops into the gap and completes row 0
// for 8 points; with a combo of 1 beforehand the same clear makes it 2 and scores 16. The sword
// scores each block it touches, chained or not: 1 + 4 + 2 + 1 + 2 = 10.
TEST(BoardTurnTest, TurnsPlayAsTheBoardRoutinePlaysThem) {
  enum class Action { Slide, Hammer, Sword, Sweep };
  struct Case {
    const char* name;
    std::vector<std::string> picture;
    int combo;
    Action action;
    int x, row, target;  // the block at (x, row); a slide's column, a sweep's lowest row
    // Rows rise from the front of the list. In the refill case the first row ends up above the
    // second, and its right block then falls into row 0. An empty list means that nothing rises
    // and nothing is reported missing, so the first case may end with a bare board.
    std::vector<std::string> previews;
    std::vector<std::string> expected;
    // A full row counts as cleared even if a chained block stays in it. Blasts count just
    // unchained specials in full rows, so the sword's case expects 0 although its special takes
    // neighbours.
    int points, comboAfter, rowsCleared, chainsUnlocked, specialBlasts;
    bool gameOver;
  };
  // clang-format off
  const Case cases[] = {
      {"a slide drops a block into the gap and the full row goes",
       {"..o.....", "<=>.<==>"}, 0, Action::Slide, 2, 1, 3, {}, {}, 8, 1, 1, 0, 0, false},
      {"the second row of a series scores double",
       {"..o.....", "<=>.<==>"}, 1, Action::Slide, 2, 1, 3, {}, {}, 16, 2, 1, 0, 0, false},
      {"a special block takes the block above it although that row is not full",
       {"..o.<>..", "<=>.(--)"}, 0, Action::Slide, 2, 1, 3, {}, {}, 10, 1, 1, 0, 1, false},
      {"a chained block is only unlocked, scores, and keeps its row from clearing",
       {"..o.....", "[~].<==>"}, 0, Action::Slide, 2, 1, 3, {}, {"<=>....."}, 8, 1, 1, 1, 0, false},
      {"a chained special block takes nothing with it",
       {"..o.<>..", "<=>.{~~}"}, 0, Action::Slide, 2, 1, 3, {}, {"....<>..", "....(--)"}, 8, 1, 1, 1, 0,
       false},
      {"a turn without a clear raises the preview and ends the series",
       {"<>......", "<=>.<==>"}, 3, Action::Slide, 0, 1, 4, {"o.<=>..."},
       {"....<>..", "<=>.<==>", "o.<=>..."}, 0, 0, 0, 0, 0, false},
      {"a row that rises into the top row ends the game",
       {"<=>.....", "<=>.....", "<=>.....", "<=>.....", "<=>.....", "<=>.....", "<=>.....", "<=>.....",
        "<=>....."},
       0, Action::Slide, 0, 8, 1, {"o......."},
       {".<=>....", "<=>.....", "<=>.....", "<=>.....", "<=>.....", "<=>.....", "<=>.....", "<=>.....",
        "<=>.....", "o......."},
       0, 0, 0, 0, 0, true},
      {"an emptied board is refilled from the previews until two rows stand",
       {"..o.....", "<=>.<==>"}, 0, Action::Slide, 2, 1, 3, {"<>.<>...", "o.o....."},
       {"<>......", "o.o<>..."}, 8, 1, 1, 0, 0, false},
      {"a board left with chained blocks only raises the next preview as well",
       {"..o.....", "#.#.#.#.", "<=>.<==>"}, 0, Action::Slide, 2, 2, 3, {"#.#.#.#.", "<=><==>."},
       {"#.#.#.#.", "#.#.#.#.", "<=><==>."}, 8, 1, 1, 0, 0, false},
      {"a turn that walls in every free block raises the next preview as well",
       {".....<>.", "#o#..[]."}, 0, Action::Slide, 5, 1, 3, {"[~~~][].", "<=><==>."},
       {"#o#<>[].", "[~~~][].", "<=><==>."}, 0, 0, 0, 0, 0, false},
      {"the hammer removes one block and the stack above it falls",
       {"<>......", "<=>.<==>"}, 0, Action::Hammer, 0, 0, 0, {}, {"........", "<>..<==>"}, 3, 0, 0, 0, 0,
       false},
      {"the sword takes a row, special blocks with what is above them, and unlocks chains",
       {".<>..<>.", "#.(--)o."}, 0, Action::Sword, 0, 0, 0, {}, {"o......."}, 1 + 4 + 2 + 1 + 2,
       0, 0, 1, 0, false},
      {"the second chance's sweep takes what a special block of its lowest row rests on",
       {"()......", "<>..o...", "<==>...."}, 0, Action::Sweep, 0, 0, 2, {}, {"........", "....o...", "<==>...."},
       0, 0, 0, 0, 0, false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardTurn board(kWidth, kHeight, c.picture, c.combo);
    // The sweep returns no result, so its case is checked against the zero counts of this default
    // one.
    BoardTurn::Result turn;
    switch (c.action) {
      case Action::Slide: turn = board.PlaySlide({BlockAt(board, c.x, c.row), c.target}, c.previews); break;
      case Action::Hammer: turn = board.PlayHammer(BlockAt(board, c.x, c.row), c.previews); break;
      case Action::Sword: turn = board.PlaySword(c.row, c.previews); break;
      // The sweep lets nothing fall: the single block in row 1 stays there over a free cell.
      case Action::Sweep: board.SecondChanceSweep(c.target); break;
    }
    EXPECT_EQ(board.rules().Picture(), Full(c.expected));
    EXPECT_EQ(turn.counts.points, c.points);
    EXPECT_EQ(board.combo(), c.comboAfter);
    EXPECT_EQ(turn.counts.rowsCleared, c.rowsCleared);
    EXPECT_EQ(turn.counts.chainsUnlocked, c.chainsUnlocked);
    EXPECT_EQ(turn.counts.specialBlasts, c.specialBlasts);
    EXPECT_EQ(turn.gameOver, c.gameOver);
    EXPECT_FALSE(turn.previewMissing);
  }
}

TEST(BoardTurnTest, ARefillWithoutItsRowIsReported) {
  BoardTurn board(kWidth, kHeight, {"..o.....", "<=>.<==>"}, 0);
  // The clear empties the board, which then wants two rows, but the list holds one.
  const BoardTurn::Result turn = board.PlaySlide({BlockAt(board, 2, 1), 3}, {"<>.<>..."});
  EXPECT_TRUE(turn.previewMissing);

  // So is the rise a board left without a move asks for.
  BoardTurn walled(kWidth, kHeight, {".....<>.", "#o#..[]."}, 0);
  // The free block lands in columns 3 and 4 and the one preview rises under it. The gap in column
  // 7 borders only chained blocks, so another row is wanted and none is left.
  const BoardTurn::Result deadEnd = walled.PlaySlide({BlockAt(walled, 5, 1), 3}, {"[~~~][]."});
  EXPECT_TRUE(deadEnd.previewMissing);
  EXPECT_FALSE(walled.rules().AnyBlockCanMove());
}

TEST(BoardTurnTest, SlidesGoThroughFreeCellsOnlyAndNeverMoveChains) {
  const BoardRules open = BoardRules::FromPicture(kWidth, kHeight, {"...<>..."});
  std::vector<int> columns;
  for (const BoardRules::Slide& slide : open.Slides()) columns.push_back(slide.toX);
  // Column 3 is missing because the block already stands there; staying put is not a slide.
  EXPECT_EQ(columns, (std::vector<int>{0, 1, 2, 4, 5, 6}));

  // The one free cell touches only the chained block, and the free blocks are packed against each
  // other.
  const BoardRules boxed = BoardRules::FromPicture(kWidth, kHeight, {"<>o<=>#."});
  EXPECT_TRUE(boxed.Slides().empty());
  EXPECT_FALSE(boxed.AnyBlockCanMove());
  EXPECT_TRUE(open.AnyBlockCanMove());
}

}  // namespace
