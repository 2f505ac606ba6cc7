/*
 * Checks the rows BlockController generates, both as finished blocks and as the random draws
 * behind them. The parameterized suites run on boards 8 and 10 cells wide: one for ordinary random
 * rows, one for the scripted rows of the tutorial. The draw tests call GetBlock and GetBlocksType
 * directly after seeding the global source, because an added, dropped or reordered draw changes
 * every later result for that seed. Block codes there are cell counts minus one, so {1, 2} stands
 * for a block of two cells and one of three.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "boosters/tutorial_manager.h"
#include "game/block_controller.h"
#include "game/block_obj.h"
#include "game/playing_controller.h"
#include "platform/core/log.h"
#include "platform/core/random_source.h"
#include "platform/graphics/sprite_renderer.h"
#include "platform/headless/headless_engine.h"
#include "tests/kit/block_factory.h"
#include "tests/kit/test_services.h"

namespace {

// What a generated block shows, for comparing rows.
struct Made {
  int width;
  int column;
  bool chained;
  bool special;
  std::string image;
  int colorID;
  friend bool operator==(const Made&, const Made&) = default;
};

// Copies plain values out of the blocks, so rows of different runs compare by content and not by
// object identity.
std::vector<Made> Describe(const std::vector<Ref<BlockObj>>& line) {
  std::vector<Made> made;
  for (const Ref<BlockObj>& block : line) {
    made.push_back({block->blockType, block->GetIntPositionX(), block->hasBlockChain, block->BlockSpecial,
                    block->block->sprite.name(), block->colorID});
  }
  return made;
}

BlockFactory::Options Board(int width, bool tutorial = false) {
  BlockFactory::Options options;
  options.width = width;
  options.height = width == 8 ? 10 : 12;
  options.tutorial = tutorial;
  return options;
}

// The parameter is the board width. It is declared first because the board's options are built
// from it.
class CreateLineTest : public ::testing::TestWithParam<int> {
 protected:
  int width = GetParam();
  HeadlessEngine headless{TestServices(), 7};
  BlockFactory board{headless, Board(width)};
  BlockController& registry = board.registry();

  // Valid for block widths 1 to 5 only; the index is the width minus one and is not checked.
  const std::vector<SpriteId>& Images(int blockWidth) const {
    const std::vector<SpriteId>* lists[] = {&registry.block_1_type, &registry.block_2_type, &registry.block_3_type,
                                            &registry.block_4_type, &registry.block_5_type};
    return *lists[blockWidth - 1];
  }
  // Generated rows are destroyed between draws so the scene stays small.
  std::vector<Ref<BlockObj>> Row(int score) {
    // CreateLine also registers the blocks it makes, hence the Reset after destroying them.
    // Callers still read the returned blocks after Destroy, with no engine step in between.
    std::vector<Ref<BlockObj>> line = registry.CreateLine(score);
    for (const Ref<BlockObj>& block : line) block->gameObject().Destroy();
    registry.Reset();
    return line;
  }
};

TEST_P(CreateLineTest, RowsLeaveOneToBudgetCellsEmptyWithBlocksThatFitTheBoard) {
  // The budget is the most cells a row may leave empty, so a row fills 5 to 7 cells of 8, or 6 to
  // 9 cells of 10.
  const int budget = width == 8 ? 3 : 4;
  const int widest = width == 8 ? 4 : 5;
  // Indexed by block width directly, so slot 0 stays unused.
  std::vector<int> widthsSeen(6, 0);
  for (int row = 0; row < 400; ++row) {
    std::vector<Ref<BlockObj>> line = registry.CreateLine(0);
    int next = 0;
    int filled = 0;
    for (const Ref<BlockObj>& block : line) {
      // Fatal checks, because blockType is used as an index into widthsSeen below.
      ASSERT_GE(block->blockType, 1);
      ASSERT_LE(block->blockType, widest);
      EXPECT_GE(block->GetIntPositionX(), next) << "blocks are left to right and never overlap";
      // A block of 3 cells at column 2 sets next to 5, so the following block may start at 5 or
      // later.
      next = block->GetIntPositionX() + block->blockType;
      filled += block->blockType;
      ++widthsSeen[block->blockType];
      EXPECT_EQ(block->gameObject().position().y, BlockController::startYPlaceBlock);
      EXPECT_EQ(block->gameObject().parent(), registry.blockContainer);
      EXPECT_TRUE(block->canMoveBlock);
    }
    EXPECT_LE(next, width);
    EXPECT_GE(width - filled, 1) << "never a full row";
    EXPECT_LE(width - filled, budget);
    for (const Ref<BlockObj>& block : line) block->gameObject().Destroy();
    registry.Reset();
  }
  for (int w = 1; w <= widest; ++w) EXPECT_GT(widthsSeen[w], 0) << "width " << w;
}

TEST_P(CreateLineTest, RowsAreRegisteredAsTheyAreMade) {
  std::vector<Ref<BlockObj>> line = registry.CreateLine(0);
  // The list of all blocks holds the waiting row at once, while the list of blocks in the board
  // leaves it out.
  EXPECT_EQ(registry.GetAllBlocksInBoard(), line);
  EXPECT_TRUE(registry.GetBlockInBoard().empty()) << "a new row waits below the board";
}

TEST_P(CreateLineTest, AtMostOneSpecialBlockPerRowWithTheImagesOfItsKind) {
  int specials = 0;
  int special3 = 0;
  int special4plus = 0;
  for (int row = 0; row < 1500; ++row) {
    std::vector<Ref<BlockObj>> line = Row(0);
    int inRow = 0;
    for (const Ref<BlockObj>& block : line) {
      const std::vector<SpriteId>& images = Images(block->blockType);
      // The last image of each list is the special one. Special blocks up to 3 cells wide show it;
      // wider ones are marked by BlockSpecial alone.
      const int last = static_cast<int>(images.size()) - 1;
      EXPECT_EQ(block->block->sprite, images[block->colorID]);
      if (!block->BlockSpecial) {
        EXPECT_LT(block->colorID, last) << "an ordinary draw never picks the special image";
        continue;
      }
      ++inRow;
      if (block->blockType <= 3) {
        EXPECT_EQ(block->colorID, last);
      } else {
        EXPECT_LT(block->colorID, last) << "wide special blocks keep an ordinary image";
        ++special4plus;
      }
      if (block->blockType == 3) ++special3;
    }
    EXPECT_LE(inRow, 1);
    specials += inRow;
  }
  EXPECT_GT(specials, 0);
  if (width == 8) {
    EXPECT_EQ(special3, 0) << "no special 3-cell block on the small board";
  } else {
    EXPECT_GT(special3, 0);
  }
  EXPECT_GT(special4plus, 0);
}

TEST_P(CreateLineTest, ChainsComeOnlyAboveScore150AtAboutOneInFive) {
  int blocks = 0;
  int chained = 0;
  for (int row = 0; row < 300; ++row) {
    // 150 is the last score without chains, so the two loops test both sides of the limit.
    for (const Ref<BlockObj>& block : Row(150)) EXPECT_FALSE(block->hasBlockChain);
    for (const Ref<BlockObj>& block : Row(151)) {
      ++blocks;
      chained += block->hasBlockChain ? 1 : 0;
    }
  }
  // Multiplying before dividing keeps the integer bounds close: of 1000 blocks, 151 to 249 may be
  // chained.
  EXPECT_GT(chained, blocks * 15 / 100);
  EXPECT_LT(chained, blocks * 25 / 100);
}

TEST_P(CreateLineTest, ASeedReproducesTheRows) {
  auto rowsOf = [this](std::uint32_t seed) {
    RandomSource::SeedGlobal(seed);
    std::vector<std::vector<Made>> rows;
    // Scores run from 0 to 290, so rows 16 to 29 lie above 150 and the chain draws are covered as
    // well.
    for (int row = 0; row < 30; ++row) rows.push_back(Describe(Row(row * 10)));
    return rows;
  };
  const auto first = rowsOf(99);
  EXPECT_EQ(rowsOf(99), first);
  // Guards against rows that ignore the seed, which would pass the equality above.
  EXPECT_NE(rowsOf(100), first);
}

INSTANTIATE_TEST_SUITE_P(Boards, CreateLineTest, ::testing::Values(8, 10),
                         [](const auto& entry) { return "Width" + std::to_string(entry.param); });

// GetBlock draws, mirrored on a second source with the same seed: the order and the number of draws matter
// because a seed must reproduce a game.
TEST(GetBlockDraws, RunsCutAndEvenOutInTheirOrder) {
  HeadlessEngine headless{TestServices()};
  using Slot = BlockController::BlockSlotDetail;
  // Every GetBlock call in a pass draws on from where the one before stopped, so one wrong draw
  // also upsets the later checks.
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    RandomSource::SeedGlobal(seed);
    RandomSource mirror(seed);

    // Short run: the single-block draw first; two cells cut 1 + 1 stay 1 + 1 whatever the even-out draw.
    const bool single = mirror.RandomFloat(0, 100) <= 70;
    // Both results are ignored, as two cells can only be cut into 1 + 1, but the draws must still
    // be made to keep the mirror level.
    if (!single) {
      mirror.RandomInt(1, 2);
      mirror.RandomFloat(0, 100);
    }
    EXPECT_EQ(Slot::GetBlock(8, 2), (single ? std::vector<int>{1} : std::vector<int>{0, 0}));

    // Five cells on the wide board: no single draw, a cut, then the even-out draw.
    const int a = mirror.RandomInt(1, 5);
    const bool even = mirror.RandomFloat(0, 100) <= 50;
    // A cut at a = 4 gives codes {3, 0}, four cells and one; evened out it becomes {1, 2}, two
    // cells and three.
    EXPECT_EQ(Slot::GetBlock(10, 5), (even ? std::vector<int>{1, 2} : std::vector<int>{a - 1, 4 - a}));

    // Six cells on the wide board: only the cut is drawn.
    const int cut = mirror.RandomInt(1, 6);
    // A cut at 4 gives {3, 1}: four cells and two.
    EXPECT_EQ(Slot::GetBlock(10, 6), (std::vector<int>{cut - 1, 5 - cut}));

    // One cell is always one block.
    if (mirror.RandomFloat(0, 100) > 70) mirror.RandomInt(1, 1);
    // The result is the same either way, but a first draw above 70 costs a second one.
    EXPECT_EQ(Slot::GetBlock(8, 1), std::vector<int>{0});

    // One more draw from each source agrees only if both have advanced equally far.
    EXPECT_EQ(RandomInt(0, 1 << 30), mirror.RandomInt(0, 1 << 30)) << "no draw more, no draw less";
  }
}

TEST(GetBlocksType, LongRunsSplitInHalvesSmallerFirst) {
  HeadlessEngine headless{TestServices()};
  using Slot = BlockController::BlockSlotDetail;
  struct Case {
    int width;
    int length;
    std::vector<int> parts;  // cell counts of the parts
  };
  // Runs split from 6 cells on the narrow board and from 7 on the wide one. An odd length puts the
  // smaller half first: 9 becomes 4 and 5. An empty run gives no blocks.
  const Case cases[] = {
      {8, 0, {}}, {8, 5, {5}}, {8, 6, {3, 3}}, {8, 7, {3, 4}}, {10, 6, {6}}, {10, 7, {3, 4}}, {10, 9, {4, 5}},
  };
  for (const Case& c : cases) {
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
      RandomSource::SeedGlobal(seed);
      Slot slot;
      slot.length = c.length;
      const std::vector<int> codes = slot.GetBlocksType(c.width);
      // Seeded again so the expected parts use the same draws; they must be asked for in order, as
      // each draws on after the last.
      RandomSource::SeedGlobal(seed);
      std::vector<int> expected;
      for (int part : c.parts) {
        const std::vector<int> more = Slot::GetBlock(c.width, part);
        expected.insert(expected.end(), more.begin(), more.end());
      }
      EXPECT_EQ(codes, expected) << c.width << "/" << c.length;
      int cells = 0;
      for (int code : codes) cells += code + 1;
      EXPECT_EQ(cells, c.length);
    }
  }
}

class TutorialLineTest : public ::testing::TestWithParam<int> {
 protected:
  int width = GetParam();
  HeadlessEngine headless{TestServices()};
  BlockFactory board{headless, Board(width, true)};
  BlockController& registry = board.registry();
};

TEST_P(TutorialLineTest, FirstFiveRowsAreScriptedThenRandomWithoutChains) {
  struct Scripted {
    std::vector<std::pair<int, int>> blocks;  // width, column
    bool extra;
  };
  const Scripted script[] = {
      {{{2, 0}, {3, 3}}, false}, {{{2, 0}, {3, 2}}, true}, {{{2, 6}}, false},
      {{{3, 0}, {3, 5}}, true},  {{{2, 2}, {4, 4}}, true},
  };
  CapturedLog log;
  std::vector<Ref<BlockObj>> movable;
  for (int row = 0; row < 5; ++row) {
    std::vector<std::pair<int, int>> expected = script[row].blocks;
    // The extra block covers columns 8 and 9, which only the wide board has.
    if (script[row].extra && width == 10) expected.emplace_back(2, 8);
    // The score is far above 150, so it is the tutorial and not a low score that keeps chains
    // away.
    std::vector<Ref<BlockObj>> line = registry.CreateLine(1000);
    std::vector<std::pair<int, int>> got;
    for (const Ref<BlockObj>& block : line) {
      got.emplace_back(block->blockType, block->GetIntPositionX());
      EXPECT_FALSE(block->hasBlockChain);
      EXPECT_FALSE(block->BlockSpecial);
      EXPECT_LT(block->colorID, 5);
      if (block->canMoveBlock) movable.push_back(block);
    }
    EXPECT_EQ(got, expected) << "row " << row;
    EXPECT_EQ(registry.countLineTutorial, row + 1);
  }
  EXPECT_EQ(log.Count("Line 2"), 1);
  TutorialManager& tutorial = *TutorialManager::instance;
  ASSERT_EQ(movable.size(), 2u);
  // movable was collected in the order the rows were made, so this also fixes the order of the
  // tutorial's list.
  EXPECT_EQ(tutorial.blockObjs, movable);
  EXPECT_EQ(movable[0]->blockType, 3);
  EXPECT_EQ(movable[1]->blockType, 2);
  EXPECT_EQ(tutorial.positionTo, (std::vector<Vec3>{{7, 1, 0}, {3, 2, 0}}));

  // Past the script the counter goes on rising, and the blocks stay locked, unlike those of an
  // ordinary game.
  for (int row = 5; row < 60; ++row) {
    for (const Ref<BlockObj>& block : registry.CreateLine(1000)) {
      EXPECT_FALSE(block->hasBlockChain);
      EXPECT_FALSE(block->canMoveBlock);
    }
  }
  EXPECT_EQ(registry.countLineTutorial, 60);
}

INSTANTIATE_TEST_SUITE_P(Boards, TutorialLineTest, ::testing::Values(8, 10),
                         [](const auto& entry) { return "Width" + std::to_string(entry.param); });

}  // namespace
