/*
 * Checks how PlayingController answers questions about its grid, rebuilds that grid and keeps its
 * list of rows. Boards come from pictures whose last string is row 0. Grid cells, block positions
 * and BlocksInGame are separate records of the same board, and the tests push them apart on
 * purpose to see which call brings them back in line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/runner/board_picture.h"
#include "game/block_obj.h"
#include "game/playing_controller.h"
#include "tests/kit/game_fixture.h"

namespace {

using Picture = std::vector<std::string>;

TEST(BoardQueryTest, RefillNeedAndTopRowsFollowTheGrid) {
  struct Case {
    Picture picture;
    int refill;
    bool top;
    bool belowTop;
  };
  // Refill goes by the height reached, not by the rows in use: a lone block in row 3 needs none.
  // The limit counts down from the top, so with ten rows 1 means row 9 and 2 means row 8; nine
  // strings reach only the second.
  const Case cases[] = {
      {{}, 2, false, false},
      {{"o......."}, 1, false, false},
      {{"o.......", "<>......"}, 0, false, false},
      {{"...o....", "........", "........", "........"}, 0, false, false},
      {{".o......", "........", ".o......", ".o......", ".o......", ".o......", ".o......", ".o......", ".o......"},
       0,
       false,
       true},
      {Picture(10, ".......o"), 0, true, true},
  };
  for (const Case& c : cases) {
    GameFixture game;
    game.SetUpBoard(c.picture);
    EXPECT_EQ(game.controller().GetLineWhenBoardEmpty(), c.refill) << c.picture.size();
    EXPECT_EQ(game.controller().HasObjLimitHeight(1), c.top) << c.picture.size();
    EXPECT_EQ(game.controller().HasObjLimitHeight(2), c.belowTop) << c.picture.size();
  }
}

TEST(BoardQueryTest, GridRowListsEachBlockOnceInColumnOrder) {
  GameFixture game;
  game.SetUpBoard({"<>o<=>.*"});
  const std::vector<SceneObject> row = game.controller().GetListObjPositionY(0);
  // Seven cells are taken, but by four blocks, and each is listed at its leftmost column.
  ASSERT_EQ(row.size(), 4u);
  const int columns[] = {0, 2, 3, 7};
  for (std::size_t i = 0; i < row.size(); ++i) EXPECT_FLOAT_EQ(row[i].position().x, static_cast<float>(columns[i]));
  EXPECT_TRUE(game.controller().GetListObjPositionY(1).empty());
}

TEST(GridRebuildTest, RebuildRunsLaterAndReplacesTheGridFromBlockPositions) {
  GameFixture game;
  game.SetUpBoard({"<>......"});
  PlayingController& controller = game.controller();
  Ref<BlockObj> block = controller.gridInGame[0].gridList[0].Block();
  // Moves the block without telling the grid; the line after adds a stray entry in column 7. Only
  // a rebuild clears up both.
  block->gameObject().SetPosition({5, 3, 0});
  controller.gridInGame[0].gridList[7] = controller.gridInGame[0].gridList[0];

  controller.UpdateAllGridInGame(0.3f);
  // Still short of the 0.3 second delay, so the old cells and the stray one remain.
  game.RunSeconds(0.28);
  EXPECT_EQ(BoardPicture::ReadGrid(4)[3], "<>.....<");

  // Now 0.32 seconds in all, past the delay.
  game.RunSeconds(0.04);
  EXPECT_EQ(BoardPicture::ReadGrid(4), (Picture{".....<>.", "........", "........", "........"}));
  EXPECT_EQ(block->boxObjs[0].name(), "Grid_3_5");
  EXPECT_EQ(block->boxObjs[1].name(), "Grid_3_6");
}

TEST(LineListTest, RemovalDropsEmptiedEntriesAndIgnoresStaleOrMissingIndexes) {
  GameFixture game;
  game.SetUpBoard({"o.......", "<>.o...."});
  PlayingController& controller = game.controller();
  // Entries: the buried row, "o" (index 1), "<>" and "o" (index 2).
  ASSERT_EQ(controller.BlocksInGame.size(), 3u);
  Ref<BlockObj> top = controller.BlocksInGame[1].blocks[0];
  Ref<BlockObj> bottom = controller.BlocksInGame[2].blocks[0];

  // Index 7 lies beyond the three entries, so nothing is removed.
  controller.RemoveBlockInBoard(7, bottom);
  EXPECT_EQ(controller.BlocksInGame.size(), 3u);
  controller.RemoveBlockInBoard(1, top);
  ASSERT_EQ(controller.BlocksInGame.size(), 2u);
  // The later entry moved down one place; its blocks keep their old index until the next rise.
  EXPECT_EQ(bottom->X_InBoard, 2);
  // The stale index 2 is past the end of the two entries left, so the block stays in entry 1
  // beside "o".
  controller.RemoveBlockInBoard(bottom->X_InBoard, bottom);
  EXPECT_EQ(controller.BlocksInGame[1].blocks.size(), 2u);

  // The rise numbers the entries afresh, which brings the block's index back in line.
  controller.MoveNextLine(false);
  EXPECT_EQ(bottom->X_InBoard, 1);
}

}  // namespace
