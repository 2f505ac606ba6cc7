/*
 * Checks how blocks and the board's grid of cells agree: entering, moving and leaving cells, the
 * limits of a slide, the test for a free place and the neighbours a special block takes. Tests add
 * lines through the factory and call RebuildGrid, which fills the cells the later queries read.
 * The grid and the scene are separate records, so several tests look at both. Slide limits run as
 * a parameterized suite over rows of blocks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/block_obj.h"
#include "game/grid_list.h"
#include "game/playing_controller.h"
#include "platform/headless/headless_engine.h"
#include "platform/physics/box_collider_2d.h"
#include "tests/kit/block_factory.h"
#include "tests/kit/test_services.h"

namespace {

class BlockGridTest : public ::testing::Test {
 protected:
  HeadlessEngine headless{TestServices()};
  BlockFactory board{headless};
  // Refers into the board, so it has to be declared after it.
  PlayingController& controller = board.controller();

  const GridCell& Cell(int row, int column) const { return controller.gridInGame[row].gridList[column]; }
  Ref<BlockObj> Owner(int row, int column) const { return Cell(row, column).Block(); }
};

TEST_F(BlockGridTest, EnteringABlockFillsItsCellsAndNamesItsBoxesRowFirst) {
  Ref<BlockObj> block = board.AddLine(3, {{2, 5}})[0];
  board.RebuildGrid();
  EXPECT_EQ(Owner(3, 5), block);
  EXPECT_EQ(Owner(3, 6), block);
  EXPECT_TRUE(Cell(3, 4).IsEmpty());
  EXPECT_TRUE(Cell(3, 7).IsEmpty());
  EXPECT_EQ(Cell(3, 5).Box(), block->boxObjs[0]);
  EXPECT_EQ(block->boxObjs[0].name(), "Grid_3_5");
  EXPECT_EQ(block->boxObjs[1].name(), "Grid_3_6");
  // The owner is also the box's grandparent in the scene.
  EXPECT_EQ(block->boxObjs[1].parent().parent(), block->gameObject());
}

TEST_F(BlockGridTest, BlocksBelowTheBoardNeverEnterTheGrid) {
  board.AddLine(-1.5f, {{3, 0}});
  board.AddLine(-2.5f, {{3, 3}});
  board.RebuildGrid();
  for (const GridList& row : controller.gridInGame) {
    for (const GridCell& cell : row.gridList) EXPECT_TRUE(cell.IsEmpty());
  }
}

// Nobody clears the cell here: ClearBoxBlock is not called, so the entry reads empty purely
// because the block it refers to is gone.
TEST_F(BlockGridTest, AnEntryOfADestroyedBlockReadsEmpty) {
  Ref<BlockObj> block = board.AddLine(0, {{3, 0}})[0];
  board.RebuildGrid();
  block->gameObject().Destroy();
  EXPECT_TRUE(Cell(0, 1).IsOccupied());  // gone only at the frame's destruction step
  headless.Step();
  EXPECT_TRUE(Cell(0, 1).IsEmpty());
  EXPECT_FALSE(Cell(0, 1).Block());
  EXPECT_FALSE(Cell(0, 1).Box());
}

TEST_F(BlockGridTest, MovingABlockDownMovesItsEntriesButNotTheBlock) {
  Ref<BlockObj> block = board.AddLine(4, {{3, 2}})[0];
  board.RebuildGrid();
  // The arguments are the left column, the old row and the new row. The grid entries and box names
  // change, while the scene position stays at 4 and is left to the caller.
  block->UpdateBoxObjBoard(2, 4, 1);
  for (int column = 2; column < 5; ++column) {
    EXPECT_TRUE(Cell(4, column).IsEmpty());
    EXPECT_EQ(Owner(1, column), block);
  }
  EXPECT_EQ(block->boxObjs[2].name(), "Grid_1_4");
  EXPECT_EQ(block->gameObject().position().y, 4);
}

TEST_F(BlockGridTest, TakingABlockOutClearsItsCellsDisablesPickingAndSkipsBoxesOffTheBoard) {
  std::vector<Ref<BlockObj>> line = board.AddLine(2, {{2, 0}, {3, 5}});
  // This line lies at row -1, so its boxes have no cells; clearing them must not index the grid
  // with a negative row and still has to mark the block as destroyed.
  Ref<BlockObj> below = board.AddLine(-1, {{4, 0}})[0];
  board.RebuildGrid();
  line[1]->ClearBoxBlock();
  EXPECT_TRUE(line[1]->IsDestroy);
  for (int column = 5; column < 8; ++column) EXPECT_TRUE(Cell(2, column).IsEmpty());
  EXPECT_EQ(Owner(2, 0), line[0]);
  for (const SceneObject& box : line[1]->boxObjs) EXPECT_FALSE(box.GetComponent<BoxCollider2D>()->enabled());
  for (const SceneObject& box : line[0]->boxObjs) EXPECT_TRUE(box.GetComponent<BoxCollider2D>()->enabled());
  below->ClearBoxBlock();
  EXPECT_TRUE(below->IsDestroy);
}

struct SlideCase {
  const char* name;
  std::vector<BlockSpec> row;  // the first block is the one that slides
  // Both limits are columns for the block's left cell and are inclusive.
  int min;
  int max;
};

// The base fixture is already a gtest Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class SlideLimitTest : public BlockGridTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlideLimitTest, LimitsStopAtTheFirstOccupiedCellOnEachSide) {
  const SlideCase& c = GetParam();
  Ref<BlockObj> block = board.AddLine(2, c.row)[0];
  board.RebuildGrid();
  EXPECT_EQ(block->PointCanMoveInLine(false), c.min);
  EXPECT_EQ(block->PointCanMoveInLine(true), c.max);
}

// The right limit subtracts the block's own width: two cells alone on eight columns reach 8 - 2 =
// 6, and with a neighbour in column 6 they reach 6 - 2 = 4. The left limit is the column after the
// neighbour, so one in column 1 gives 2. Case names become test names and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, SlideLimitTest,
                         ::testing::Values(SlideCase{"TwoCellsAloneOnTheSmallBoard", {{2, 3}}, 0, 6},
                                           SlideCase{"AtTheLeftEdge", {{2, 0}, {1, 5}}, 0, 3},
                                           SlideCase{"RightEndAtTheLastColumn", {{3, 5}, {1, 1}}, 2, 5},
                                           SlideCase{"WedgedBetweenNeighbours", {{1, 4}, {2, 2}, {1, 5}}, 4, 4},
                                           SlideCase{"OneFreeCellEachSide", {{2, 3}, {1, 1}, {1, 6}}, 2, 4}),
                         [](const auto& entry) { return std::string(entry.param.name); });

TEST_F(BlockGridTest, PlacementTestRoundsTheColumnAndCountsTheBlocksOwnCells) {
  Ref<BlockObj> block = board.AddLine(3, {{2, 2}})[0];
  board.AddLine(5, {{1, 6}});
  board.RebuildGrid();
  struct Case {
    Vec3 position;
    bool free;
  };
  // The column is rounded but the row is cut down. An x of 0.5 must give column 0, because column
  // 1 would hit the block's own cell 2; 4.5 must give 4, because 5 would reach the taken column 6.
  // A y of 5.9 must mean row 5, since row 6 is empty and would make the last case free.
  const Case cases[] = {
      {{2, 3, 0}, false},                                 // its own cells
      {{3, 3, 0}, false},                                 // overlaps one of its own cells
      {{4, 3, 0}, true},                                  // right next to it
      {{0.5f, 3, 0}, true},                               // 0.5 goes to column 0
      {{1.5f, 3, 0}, false},                              // 1.5 goes to column 2
      {{4.5f, 5.9f, 0}, true}, {{5.5f, 5.9f, 0}, false},  // column 6 of row 5 is taken
  };
  for (const Case& c : cases) {
    EXPECT_EQ(block->CanPlaceBlock(c.position), c.free) << c.position.x << ", " << c.position.y;
  }
}

class BlockAroundTest : public BlockGridTest {
 protected:
  // GetBlockAround returns scene objects, so expected blocks are converted before the lists are
  // compared, order included.
  std::vector<SceneObject> Objects(const std::vector<Ref<BlockObj>>& blocks) {
    std::vector<SceneObject> objects;
    for (const Ref<BlockObj>& block : blocks) objects.push_back(block->gameObject());
    return objects;
  }
};

TEST_F(BlockAroundTest, TakesBlocksAboveAndBelowInBoxOrderAndItselfLast) {
  Ref<BlockObj> belowLeft = board.AddLine(2, {{1, 2}})[0];
  // The special block covers columns 2 to 4. Its neighbours in columns 1 and 5 share its row and
  // must not appear in the result.
  std::vector<Ref<BlockObj>> middle = board.AddLine(3, {{1, 1}, {3, 2, false, true}, {1, 5}});
  Ref<BlockObj> above = board.AddLine(4, {{2, 3}})[0];
  Ref<BlockObj> belowRight = board.AddLine(2, {{2, 4}})[0];
  board.RebuildGrid();
  // Box 0 (column 2): nothing above, belowLeft below; box 1 (3): above; box 2 (4): above again, belowRight.
  EXPECT_EQ(middle[1]->GetBlockAround(), Objects({belowLeft, above, belowRight, middle[1]}));
  // The result is also kept in the block, where DestroyBlock finds it later.
  EXPECT_EQ(middle[1]->blocksSpecial, Objects({belowLeft, above, belowRight, middle[1]}));
}

// Each of the three boxes meets the same block below, so without a check for duplicates it would
// be listed three times.
TEST_F(BlockAroundTest, ABlockWideAsTheSpecialOneIsTakenOnce) {
  Ref<BlockObj> below = board.AddLine(0, {{3, 1}})[0];
  Ref<BlockObj> special = board.AddLine(1, {{3, 1, false, true}})[0];
  board.RebuildGrid();
  EXPECT_EQ(special->GetBlockAround(), Objects({below, special}));
}

TEST_F(BlockAroundTest, NothingIsTakenAcrossTheBoardEdgesOrByAChainedSpecialBlock) {
  const int top = PlayingController::gridHeight - 1;
  Ref<BlockObj> underTop = board.AddLine(static_cast<float>(top - 1), {{2, 0}})[0];
  Ref<BlockObj> atTop = board.AddLine(static_cast<float>(top), {{2, 0, false, true}})[0];
  Ref<BlockObj> atBottom = board.AddLine(0, {{2, 4, false, true}})[0];
  Ref<BlockObj> overBottom = board.AddLine(1, {{1, 5}})[0];
  // It rests on the block in column 5 of row 1, yet the chain keeps it from taking that neighbour.
  Ref<BlockObj> chained = board.AddLine(2, {{1, 5, true, true}})[0];
  board.RebuildGrid();
  EXPECT_EQ(atTop->GetBlockAround(), Objects({underTop, atTop}));
  EXPECT_EQ(atBottom->GetBlockAround(), Objects({overBottom, atBottom}));
  EXPECT_EQ(chained->GetBlockAround(), Objects({chained}));
}

}  // namespace
