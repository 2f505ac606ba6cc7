/*
 * Checks the board's rules as plain data, with no engine or scene: slides, placing, falling, full
 * rows, blasts, refills and scoring. Most tests build a BoardRules from a drawn picture, ask a
 * question or apply a step, and compare numbers or the picture drawn back. Removal comes in two
 * steps, first a list of what goes and then Take for its entries, so a row is judged before
 * anything on the board changes.
 */
#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "game/board_rules.h"

namespace {

// The last string of a picture is row 0 and a dot is a free cell. Angle brackets draw a free
// block, square ones a chained block, round ones a special block and braces a chained special
// block, as wide as the characters they span; o, # and * are the 1-cell forms of the first three.
constexpr int kWidth = 8;
constexpr int kHeight = 10;

using Picture = std::vector<std::string>;

// The picture padded with empty rows above to the board's height.
Picture Full(Picture rows) {
  while (static_cast<int>(rows.size()) < kHeight) rows.insert(rows.begin(), std::string(kWidth, '.'));
  // The padding went in at the front because row 0 is the last string, so the given rows keep
  // their numbers.
  return rows;
}

// Finds a block by its leftmost cell; another column it covers does not match. A miss records a
// failure and returns 0, so the test goes on with the first block instead of a bad index.
int BlockAt(const BoardRules& rules, int x, int row) {
  for (int i = 0; i < static_cast<int>(rules.blocks().size()); ++i) {
    if (rules.block(i).x == x && rules.block(i).row == row && !rules.IsGone(i)) return i;
  }
  ADD_FAILURE() << "no block at (" << x << "," << row << ")";
  return 0;
}

TEST(BoardRulesTest, ABlockSlidesThroughTheFreeCellsOfItsRowOnly) {
  struct Case {
    const char* name;
    Picture picture;
    int x, row;
    int min, max;
  };
  // Limits are columns for the left end. In the second case the block covers 2 and 3 between
  // neighbours in 0 and 6, which gives 1 and 6 - 2 = 4.
  const Case cases[] = {
      {"free on both sides", {"..<>...."}, 2, 0, 0, 6},
      {"stopped by neighbours", {"o.<>..<>"}, 2, 0, 1, 4},
      {"at the right end of the board", {"......<>"}, 6, 0, 0, 6},
      {"at the left end, boxed in", {"<=>o...."}, 0, 0, 0, 0},
      {"the row above does not count", {"oooooooo", "...<>..."}, 3, 0, 0, 6},
      {"a chained neighbour is a wall like any other", {"#..<=>.."}, 3, 0, 1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BoardRules rules = BoardRules::FromPicture(kWidth, kHeight, c.picture);
    const BoardRules::Range range = rules.SlideRange(BlockAt(rules, c.x, c.row));
    EXPECT_EQ(range.min, c.min);
    EXPECT_EQ(range.max, c.max);
  }
}

TEST(BoardRulesTest, AnyBlockCanMoveUnlessEveryBlockIsChainedOrBoxedIn) {
  struct Case {
    const char* name;
    Picture picture;
    bool canMove;
  };
  // A free cell helps only if a block without a chain touches it in the same row. In the case with
  // one free cell beside a chained block, column 7 borders just the chain in column 6, so the
  // board is stuck; with the chain and the gap swapped, the free block can move. An empty board
  // has no move either.
  const Case cases[] = {
      {"an empty board", {"........"}, false},
      {"a lone chained block", {"[~]....."}, false},
      {"a full row", {"<==><==>"}, false},
      {"chained blocks with gaps", {"#.#.#.#."}, false},
      {"a gap between free blocks", {"<==>.<=>"}, true},
      {"a free block with room above a full row", {"oooooooo", "[]..#..o"}, true},
      // Two free cells above a full row: the 1-cell block there may move.
      {"a 1-cell block above a full row", {"o.......", "<==><==>"}, true},
      {"only chained blocks, in rows 0 and 1", {"..[~].#.", "#.[]..[]"}, false},
      {"chained blocks walling in free ones", {"#o#.[]<>", "o[]<>#.#"}, false},
      {"one free cell beside a chained block", {"<=>o<>#."}, false},
      {"one free cell beside a free block", {"<=>o<>.#"}, true},
      {"a full-width row of free blocks with a single gap", {"<==><=>."}, true},
      {"the single gap at the left end", {".<==><=>"}, true},
      {"a full-width row of chained blocks with a single gap", {"[~~].[~]"}, false},
      {"a gap in another row than the walled-in blocks", {"#.......", "<==><==>"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(BoardRules::FromPicture(kWidth, kHeight, c.picture).AnyBlockCanMove(), c.canMove);
  }
}

TEST(BoardRulesTest, ABlockTheLessonHoldsNeitherSlidesNorCountsAsAMove) {
  BoardRules rules(kWidth, kHeight);
  // The last flag marks the block as held. It alone makes the difference here, since the rest of
  // the row is free.
  const int held = rules.AddBlock(BoardBlock{2, 0, 2, false, false, false, true});
  EXPECT_EQ(rules.SlideRange(held).min, 0) << "its range is still there for the drag to read";
  EXPECT_FALSE(rules.CanSlide(held));
  EXPECT_TRUE(rules.Slides().empty());
  EXPECT_FALSE(rules.AnyBlockCanMove());
  // The block the lesson's hand shows is the one that may move.
  rules.AddBlock(BoardBlock{6, 0, 1, false, false, false, false});
  EXPECT_TRUE(rules.AnyBlockCanMove());
}

TEST(BoardRulesTest, APlaceTakesFreeCellsOnTheBoardOnly) {
  // Row 0 leaves columns 2 to 4 free, so a width of 3 at column 2 just fits. In row 1 a width of 3
  // at column 6 would need column 8, which is off the board.
  const BoardRules rules = BoardRules::FromPicture(kWidth, kHeight, {"..o.....", "<>...<=>"});
  struct Case {
    int x, row, width;
    bool free;
  };
  // clang-format off
  const Case cases[] = {{2, 0, 3, true}, {1, 0, 2, false}, {3, 1, 5, true}, {2, 1, 2, false},
                        {6, 1, 3, false}, {-1, 1, 1, false}, {0, kHeight, 1, false}, {0, kHeight - 1, 8, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(rules.CanPlace(c.x, c.row, c.width), c.free) << c.x << "," << c.row << " width " << c.width;
  }
  // clang-format on
}

// A carried block's own place is wherever the finger has it; its cells on the board are where it was
// picked. Placing it takes it out of those cells, wherever it says it is, and lays it at the new place.
TEST(BoardRulesTest, APlacedBlockLeavesTheCellsItHeldAndTakesItsNewOnes) {
  BoardRules rules = BoardRules::FromPicture(kWidth, kHeight, Full({"<>....<>"}));
  // AddBlockAlone lists the block without giving it cells. The loop below then enters it in row 1,
  // columns 2 to 4, on purpose not where the block says it is, so Place has to clear the cells by
  // owner and not by position.
  const int carried = rules.AddBlockAlone(BoardBlock{5, 3, 3});
  for (int column = 2; column < 5; ++column) rules.SetOwner(1, column, carried);
  rules.Place(carried, 3, 0);
  EXPECT_EQ(rules.Picture(), Full({"<>.<=><>"}));
  for (int column = 0; column < kWidth; ++column) EXPECT_EQ(rules.Owner(1, column), BoardRules::kNone) << column;
  EXPECT_TRUE(rules.IsFree(0, 2));
  for (int column = 3; column < 6; ++column) EXPECT_EQ(rules.Owner(0, column), carried) << column;
}

TEST(BoardRulesTest, BlocksFallAsFarAsFreeCellsLetThemInOnePass) {
  struct Case {
    const char* name;
    Picture before;
    Picture after;
    int falls;
  };
  // clang-format off
  const Case cases[] = {
      {"nothing loose", {"<>......", "<=>....."}, {"<>......", "<=>....."}, 0},
      {"a block on one cell of support stays", {"...<=>..", "....o..."}, {"...<=>..", "....o..."}, 0},
      {"a column settles bottom first", {"o.......", "........", "o.......", "........"},
       {"........", "........", "o.......", "o......."}, 2},
      {"a wide block stops on the highest cell under it", {"<==>....", "........", "...o....", "...o....", "o......."},
       {"........", "........", "<==>....", "...o....", "o..o...."}, 3},
      {"a block drops into the gap a lower block left", {".<>.....", "<>......", "........"},
       {"........", ".<>.....", "<>......"}, 2},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardRules rules = BoardRules::FromPicture(kWidth, kHeight, c.before);
    // PlanFall gives one entry for a fallen block, however many rows it drops, and applies the
    // falls to the board as well. In the wide block's case the two single blocks drop one row each
    // and the wide one drops from row 4 to row 2, stopped by column 3: three entries.
    EXPECT_EQ(static_cast<int>(rules.PlanFall().size()), c.falls);
    EXPECT_EQ(rules.Picture(), Full(c.after));
  }
}

TEST(BoardRulesTest, ABlockOnItsWayOutHoldsItsCellsAndDoesNotFall) {
  BoardRules rules(kWidth, kHeight);
  const int leaving = rules.AddBlock(BoardBlock{0, 2, 2, false, false, true});
  const int above = rules.AddBlock(BoardBlock{0, 3, 1, false, false, false});
  const std::vector<BoardRules::Fall> falls = rules.PlanFall();
  // The leaving block is still listed, with row 0 as its goal, but the rules keep it in row 2. Its
  // cells therefore stay taken, and the block above gets no entry.
  ASSERT_EQ(falls.size(), 1u);
  EXPECT_EQ(falls[0].block, leaving);
  EXPECT_EQ(falls[0].toRow, 0);
  EXPECT_EQ(rules.block(leaving).row, 2);
  EXPECT_EQ(rules.block(above).row, 3);
}

// Points count entries, not cells that become free: a chained block scores its width although it
// stays. The special block in columns 0 to 2 adds the 2-cell block above and the single one below,
// 8 + 2 + 1 = 11. A chained special block counts as a blast here but takes no neighbours.
TEST(BoardRulesTest, FullRowsTakeTheirBlocksUnlockChainsAndBlastSpecials) {
  struct Case {
    const char* name;
    Picture picture;
    Picture after;
    std::vector<int> fullRows;
    int points;  // each entry's width, at a multiplier of 1
    int blasts;
  };
  // clang-format off
  const Case cases[] = {
      {"no full row", {"<==>.<=>"}, {"<==>.<=>"}, {}, 0, 0},
      {"one full row", {"..o.....", "<==><==>"}, {"..o.....", "........"}, {0}, 8, 0},
      {"two full rows, both looked at before anything goes", {"oooooooo", "<==><==>"}, {"........", "........"},
       {0, 1}, 16, 0},
      {"a chained block loses its chain and stays", {"[~]<=><>"}, {"<=>....."}, {0}, 8, 0},
      {"a special block takes what is above and below it", {"..<>....", "(-)<=><>", "o......."},
       {"........", "........", "........"}, {1}, 8 + 2 + 1, 1},
      {"a chained special block takes only itself", {"..<>....", "{~}<=><>"}, {"..<>....", "(-)....."}, {0}, 8, 1},
      {"a block under two specials is taken twice", {"(-)(--)o", "..<>...."}, {"........", "........"}, {1},
       8 + 2 + 2, 2},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardRules rules = BoardRules::FromPicture(kWidth, kHeight, c.picture);
    const BoardRules::Removal removal = rules.FullRows();
    EXPECT_EQ(removal.fullRows, c.fullRows);
    EXPECT_EQ(static_cast<int>(removal.blasts.size()), c.blasts);
    int points = 0;
    // An entry can name a block that an earlier one already removed, as under two specials, and
    // Take must still score it: 8 + 2 + 2 = 12.
    for (int entry : removal.entries) points += rules.Take(entry, 1).points;
    EXPECT_EQ(points, c.points);
    EXPECT_EQ(rules.Picture(), Full(c.after));
  }
}

TEST(BoardRulesTest, TheSwordsRowTakesItsBlocksWithTheBlastsOfItsSpecials) {
  const BoardRules rules = BoardRules::FromPicture(kWidth, kHeight, {".<>..<>.", "#.(--)o.", "..o....."});
  const std::vector<int> taken = rules.Takings(rules.BlocksInRow(1));
  // A special block's neighbours come just before it, cell by cell from the left and above before
  // below; the blocks of the row itself keep their order from left to right.
  const std::vector<int> expected{BlockAt(rules, 0, 1), BlockAt(rules, 1, 2), BlockAt(rules, 2, 0),
                                  BlockAt(rules, 5, 2), BlockAt(rules, 2, 1), BlockAt(rules, 6, 1)};
  EXPECT_EQ(taken, expected);
}

TEST(BoardRulesTest, TheEndOfATurnSaysGameOverRefillAndWarning) {
  struct Case {
    const char* name;
    Picture picture;
    bool gameOver;
    int refill;
    bool warning;
  };
  // Row 0 decides first: if it is empty two rows are wanted, whatever lies higher. If it holds
  // blocks, one row is wanted unless something lies above it. Nine equal strings fill rows 0 to 8
  // and bring the warning; the tenth reaches row 9, the top, and ends the game.
  const Case cases[] = {
      {"an empty board wants two rows", {}, false, 2, false},
      {"only row 0 holds blocks: one row", {"o......."}, false, 1, false},
      {"rows 0 and 1 hold blocks: none", {"o.......", "o......."}, false, 0, false},
      {"row 0 empty: two rows, whatever row 1 holds", {"o.......", "........"}, false, 2, false},
      {"a block in row 2: none", {"o.......", "........", "........"}, false, 0, false},
      {"a block below the top row warns", Picture(9, "o......."), false, 0, true},
      {"a block in the top row ends the game", Picture(10, "o......."), true, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BoardRules rules = BoardRules::FromPicture(kWidth, kHeight, c.picture);
    const BoardRules::TurnEnd end = rules.EndOfTurn();
    EXPECT_EQ(end.gameOver, c.gameOver);
    EXPECT_EQ(end.refill, c.refill);
    EXPECT_EQ(end.warning, c.warning);
    EXPECT_EQ(rules.RefillNeed(), c.gameOver ? 0 : c.refill);
  }
}

TEST(BoardRulesTest, ARowRisesUnderTheBoard) {
  BoardRules rules = BoardRules::FromPicture(kWidth, kHeight, {"<=>....o"});
  // The new blocks say row 5 but land in row 0, so their own row is ignored; what was in row 0
  // moves up to row 1.
  rules.Rise({BoardBlock{1, 5, 2, true, false, false}, BoardBlock{4, 5, 1, false, true, false}});
  EXPECT_EQ(rules.Picture(), Full({"<=>....o", ".[].*..."}));
}

TEST(BoardRulesTest, TheComboMultipliesFromTheSecondRowAndEndsWithATurnWithoutAClear) {
  EXPECT_EQ(BoardRules::ComboMultiplier(0), 1);
  // Counts of 0 and 1 both score once, so a first cleared row gets no bonus.
  EXPECT_EQ(BoardRules::ComboMultiplier(1), 1);
  EXPECT_EQ(BoardRules::ComboMultiplier(3), 3);
  EXPECT_EQ(BoardRules::ComboAfterTurn(2, 2), 2);
  EXPECT_EQ(BoardRules::ComboAfterTurn(2, 3), 0);
}

// A series long enough to pass the largest int (only a script plays one) holds the score there.
TEST(BoardRulesTest, PointsAddUpToTheLargestIntAndStayThere) {
  constexpr int kMost = std::numeric_limits<int>::max();
  EXPECT_EQ(BoardRules::AddPoints(5, 8), 13);
  EXPECT_EQ(BoardRules::AddPoints(kMost - 8, 8), kMost);
  // Signed overflow is undefined in C++, so the sum has to be limited before it is formed, not
  // corrected afterwards.
  EXPECT_EQ(BoardRules::AddPoints(kMost - 3, 8), kMost);
  EXPECT_EQ(BoardRules::AddPoints(kMost, kMost), kMost);
  BoardRules rules = BoardRules::FromPicture(kWidth, kHeight, {"<===>..."});
  // The block is 5 cells wide, so width times multiplier alone would pass the largest int; the
  // limit covers the product too.
  EXPECT_EQ(rules.Take(BlockAt(rules, 0, 0), kMost / 2).points, kMost);
}

}  // namespace
