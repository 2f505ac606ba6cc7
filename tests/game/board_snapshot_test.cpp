#include "game/board_snapshot.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/block_controller.h"
#include "game/block_obj.h"
#include "tests/kit/game_fixture.h"

namespace {

// Three rows of seven single blocks (21, and the preview row besides): more than a one-cell snapshot's table
// starts with room for.
const std::vector<std::string> kManyBlocks = {"ooooooo.", ".ooooooo", "ooooooo."};

class BoardSnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override { game.SetUpBoard(kManyBlocks); }

  std::vector<Ref<BlockObj>> Blocks() { return BlockController::instance->GetAllBlocksInBoard(); }

  GameFixture game;
};

TEST_F(BoardSnapshotTest, EveryBlockOnTheGridHasOneIndexOfItsOwn) {
  BoardSnapshot board;
  std::set<int> indices;
  for (const Ref<BlockObj>& block : Blocks()) {
    const int index = board.IndexOf(block);
    EXPECT_EQ(board.IndexOf(block), index);
    EXPECT_EQ(&board.BlockAt(index), block.get());
    indices.insert(index);
  }
  EXPECT_EQ(indices.size(), Blocks().size());
  EXPECT_GE(Blocks().size(), 21u);
}

TEST_F(BoardSnapshotTest, BlocksOffTheGridAreAddedInTurnAndFoundAgainPastTheFirstTable) {
  // A one-cell grid holding nothing: every block is added by IndexOf alone.
  const std::vector<GridList> grid(1, GridList(1));
  BoardSnapshot board(grid, 1, 1);
  const std::vector<Ref<BlockObj>> blocks = Blocks();
  for (std::size_t i = 0; i < blocks.size(); ++i) EXPECT_EQ(board.IndexOf(blocks[i]), static_cast<int>(i));
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(board.IndexOf(blocks[i]), static_cast<int>(i));
    EXPECT_EQ(&board.BlockAt(static_cast<int>(i)), blocks[i].get());
  }
}

}  // namespace
