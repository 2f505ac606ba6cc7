/*
 * Checks the text pictures of the board themselves, then the pass that lets blocks fall. BlockFall
 * changes the grid during the call, while the block objects move there over time, so each case is
 * compared twice.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/runner/board_picture.h"
#include "game/playing_controller.h"
#include "tests/kit/game_fixture.h"

namespace {

using Picture = std::vector<std::string>;

TEST(BoardPictureTest, PictureGoesOntoTheBoardAndReadsBackFromGridAndBlocks) {
  GameFixture game;
  const Picture picture = {
      "..<>....",
      "o.[~]*..",
      "<=>.{~}@",
  };
  game.SetUpBoard(picture, "<==>.o..");
  // Plain, chained and special blocks must all come back as written, since the other board tests
  // rely on this round trip.
  EXPECT_EQ(BoardPicture::ReadGrid(3), picture);
  EXPECT_EQ(BoardPicture::ReadBlocks(3), picture);
  EXPECT_EQ(BoardPicture::ReadGrid(), BoardPicture::ReadBlocks());
  // The buried first row, one entry per picture row (oldest on top) and the preview row.
  EXPECT_EQ(game.controller().BlocksInGame.size(), 5u);
}

struct FallCase {
  const char* name;
  Picture before;
  Picture after;
  // Whether at least one block moved; BlockFall reports this through blockFallInBoard.
  bool fell;
  friend void PrintTo(const FallCase& c, std::ostream* os) { *os << c.name; }
};

class BlockFallTest : public ::testing::TestWithParam<FallCase> {};

TEST_P(BlockFallTest, OnePassSettlesTheBoard) {
  const FallCase& c = GetParam();
  GameFixture game;
  game.SetUpBoard(c.before);
  const int rows = static_cast<int>(c.before.size());

  game.controller().BlockFall();

  EXPECT_EQ(game.controller().blockFallInBoard, c.fell);
  // The grid follows at once; the blocks get there with the 0.3 s movement.
  EXPECT_EQ(BoardPicture::ReadGrid(rows), c.after);
  // Just past the 0.3 s movement, so the objects have arrived and must match the grid.
  game.RunSeconds(0.35);
  EXPECT_EQ(BoardPicture::ReadBlocks(rows), c.after);
}

// A block falls until any cell under it is taken: in WideBlockOnOneCellStays the single on column
// 2 alone holds a block three wide. ColumnSettlesBottomUp needs the lower rows done first: the
// single drops from row 2 to 0, then the pair from row 4 to 1. In the other order the pair would
// stop on row 3 and hang there after one pass.
INSTANTIATE_TEST_SUITE_P(Falls, BlockFallTest,
                         ::testing::Values(FallCase{"ThreeRowGap",
                                                    {"..<>....", "........", "........", "o......."},
                                                    {"........", "........", "........", "o.<>...."},
                                                    true},
                                           FallCase{"WideBlockOnOneCellStays",
                                                    {".<=>....", "..o.....", "..o....."},
                                                    {".<=>....", "..o.....", "..o....."},
                                                    false},
                                           FallCase{"ColumnSettlesBottomUp",
                                                    {"<>......", "........", "o.......", "........", "........"},
                                                    {"........", "........", "........", "<>......", "o......."},
                                                    true},
                                           FallCase{"ChainedAndSpecialFall",
                                                    {"(-)..#..", "........", "<>......"},
                                                    {"........", "(-).....", "<>...#.."},
                                                    true},
                                           FallCase{"BottomRowNeverFalls", {"o..<==>."}, {"o..<==>."}, false}),
                         [](const auto& entry) { return std::string(entry.param.name); });

}  // namespace
