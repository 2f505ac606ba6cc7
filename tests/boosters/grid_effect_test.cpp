/*
 * Tests the markers that show where a block can go. There is one pool of hidden marker copies for
 * each width from 1 to 5. Showing places takes hidden markers from the pool of the block's width,
 * puts them at the places, styles their outlines and starts their pulse; hiding returns them to
 * the pool by deactivating them. The free move and the lesson share these pools but style the
 * outline differently, so the tests compare the two ways.
 */
#include "boosters/grid_effect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "boosters/booster_controller.h"
#include "game/block_obj.h"
#include "game/playing_controller.h"
#include "platform/animation/legacy_animation.h"
#include "platform/graphics/sprite_renderer.h"
#include "tests/kit/game_fixture.h"

namespace {

class GridEffectTest : public ::testing::Test {
 protected:
  GridEffect& effect() { return *BoosterController::instance->gridEffect; }
  // The width must be from 1 to 5, as it indexes the array without a check. The array holds
  // pointers, so the returned reference is the effect's own pool and not a copy.
  std::vector<SceneObject>& Pool(int width) {
    std::vector<SceneObject>* pools[] = {&effect().blocksGridType1, &effect().blocksGridType2,
                                         &effect().blocksGridType3, &effect().blocksGridType4,
                                         &effect().blocksGridType5};
    return *pools[width - 1];
  }
  // Where the shown markers of a width stand, in pool order.
  std::vector<Vec3> Shown(int width) {
    std::vector<Vec3> shown;
    for (const SceneObject& marker : Pool(width)) {
      if (marker.activeSelf()) shown.push_back(marker.position());
    }
    return shown;
  }
  // The cell must hold a block, since the result is dereferenced; row 0 is the last string of the
  // picture.
  BlockObj& BlockAt(int row, int column) { return *game.controller().gridInGame[row].gridList[column].Block(); }
  // A marker is a parent that carries the position, and its first child carries the outline's
  // sprite and pulse animation.
  static Ref<SpriteRenderer> Outline(const SceneObject& marker) {
    return marker.GetChild(0).GetComponent<SpriteRenderer>();
  }

  GameFixture game;
};

TEST_F(GridEffectTest, PoolsHoldHiddenCopiesOfEachWidthsTemplateBesideIt) {
  const SceneObject templates[] = {effect().block_type_1, effect().block_type_2, effect().block_type_3,
                                   effect().block_type_4, effect().block_type_5};
  const int sizes[] = {effect().poolType1, effect().poolType2, effect().poolType3, effect().poolType4,
                       effect().poolType5};
  for (int width = 1; width <= 5; ++width) {
    const SceneObject& original = templates[width - 1];
    ASSERT_EQ(static_cast<int>(Pool(width).size()), sizes[width - 1]) << width;
    for (const SceneObject& marker : Pool(width)) {
      // The template itself must stay out of the pool, or showing places would use it up as a
      // marker.
      EXPECT_FALSE(marker == original);
      EXPECT_FALSE(marker.activeSelf());
      EXPECT_EQ(marker.parent(), original.parent());
      EXPECT_EQ(marker.localPosition(), original.localPosition());
    }
  }
}

TEST_F(GridEffectTest, LaterPlacesTakeTheMarkersLeftHiddenAndHidingKeepsThemAll) {
  game.SetUpBoard({"<>......"});
  BlockObj& block = BlockAt(0, 0);
  effect().ShowGrid(block, {{2, 0, 0}, {4, 0, 0}});
  // A second call adds to the first: it leaves the two shown markers where they are and takes the
  // third from the pool.
  effect().ShowGrid(block, {{0, 3, 0}});
  EXPECT_EQ(Shown(2), (std::vector<Vec3>{{2, 0, 0}, {4, 0, 0}, {0, 3, 0}}));
  EXPECT_TRUE(Pool(2)[0].GetChild(0).GetComponent<LegacyAnimation>()->isPlaying());

  effect().HideGrid(block);
  game.Step();
  EXPECT_TRUE(Shown(2).empty());
  // The handles must still be valid a frame later, because hiding only deactivates the markers and
  // the pool needs them again.
  for (const SceneObject& marker : Pool(2)) EXPECT_TRUE(marker);
}

TEST_F(GridEffectTest, PlacesBeyondThePoolAreSkipped) {
  game.SetUpBoard({"<===>..."});
  std::vector<Vec3> places;
  // The loop runs one past the pool's size, so exactly one place finds no marker. Dropping it
  // afterwards leaves the places that must be shown, in pool order.
  for (int i = 0; i <= effect().poolType5; ++i) places.push_back({0, static_cast<float>(i), 0});
  effect().ShowGrid(BlockAt(0, 0), places);
  places.pop_back();
  EXPECT_EQ(Shown(5), places);
}

TEST_F(GridEffectTest, OutlinesTakeTheBlocksWidthAndColourAndSpecialBlocksShowWhite) {
  game.SetUpBoard({"(-)<==>."});
  // Column 0 holds the special block, three cells wide, and column 3 an ordinary one of four. Both
  // get colour 2, so white on the special one proves that its colour is passed over.
  for (const int column : {0, 3}) {
    BlockObj& block = BlockAt(0, column);
    block.colorID = 2;
    effect().ShowGrid(block, {{1, 5, 0}});
    const int width = block.blockType;
    for (int other = 1; other <= 5; ++other) {
      EXPECT_EQ(Shown(other).size(), other == width ? 1u : 0u) << "width " << width << ", pool " << other;
    }
    const Ref<SpriteRenderer> outline = Outline(Pool(width)[0]);
    EXPECT_EQ(outline->sprite, block.BlockSpecial ? effect().block_outLine_special : effect().block_outLine_normal);
    EXPECT_EQ(outline->color, block.BlockSpecial ? (Color{1, 1, 1, 1}) : effect().colorGrid[2]);
    // Empties this pool before the next round, which expects markers in the pool of its own width
    // and in no other.
    effect().HideGrid(block);
  }
}

TEST_F(GridEffectTest, TheLessonsMarkIsTintedAndKeepsItsImage) {
  game.SetUpBoard({"(-)....."});
  BlockObj& block = BlockAt(0, 0);
  block.colorID = 1;
  // The block is special, yet the lesson's mark gets the block's tint and the normal sprite, where
  // ShowGrid would use white and the special sprite.
  effect().ShowGridTutorial(block, {5, 0, 0});
  EXPECT_EQ(Shown(3), (std::vector<Vec3>{{5, 0, 0}}));
  const Ref<SpriteRenderer> outline = Outline(Pool(3)[0]);
  EXPECT_EQ(outline->color, effect().colorGrid[1]);
  EXPECT_EQ(outline->sprite, effect().block_outLine_normal);
  EXPECT_TRUE(Pool(3)[0].GetChild(0).GetComponent<LegacyAnimation>()->isPlaying());
}

// The marker shows the cells the block will take: as wide as the block, centred on its cells, while its
// pulse breathes inside them, for the free move's places and the lesson's target alike.
TEST_F(GridEffectTest, MarkersCoverExactlyTheCellsOfTheBlockWhilePulsing) {
  game.SetUpBoard({"o<><=>..", "<==>....", "<===>..."});
  // One block of each width: 1, 2 and 3 from the top row at columns 0, 1 and 3, then 4 in row 1
  // and 5 in row 0.
  for (const auto& [row, column] :
       {std::pair{2, 0}, std::pair{2, 1}, std::pair{2, 3}, std::pair{1, 0}, std::pair{0, 0}}) {
    BlockObj& block = BlockAt(row, column);
    const int width = block.blockType;
    SCOPED_TRACE("width " + std::to_string(width));
    for (const bool lesson : {false, true}) {
      if (lesson) {
        effect().ShowGridTutorial(block, {1, 6, 0});
      } else {
        effect().ShowGrid(block, {{1, 6, 0}});
      }
      const SceneObject outline = Pool(width)[0].GetChild(0);
      float narrowest = 1e9f;
      float widest = 0;
      for (int frame = 0; frame < 60; ++frame) {
        // The pulse scales the child, so its scale is multiplied by the marker's to get the width
        // drawn, in cells.
        const float drawn = outline.localScale().x * Pool(width)[0].localScale().x;
        narrowest = std::min(narrowest, drawn);
        widest = std::max(widest, drawn);
        // Cell centres lie on whole numbers, so a block of 4 at x = 1 covers cells 1 to 4 and its
        // centre is 1 + 3 * 0.5 = 2.5. It is checked in every frame, as the pulse must not shift
        // the outline.
        EXPECT_FLOAT_EQ(outline.position().x, 1 + static_cast<float>(width - 1) * 0.5f);
        game.Step();
      }
      EXPECT_FLOAT_EQ(widest, static_cast<float>(width)) << (lesson ? "lesson" : "free move");
      // The pulse may shrink the outline by less than 0.1 of a cell and never widens it past the
      // block: for width 3 it stays between 2.9 and 3.
      EXPECT_GT(narrowest, static_cast<float>(width) - 0.1f) << (lesson ? "lesson" : "free move");
      EXPECT_LT(narrowest, widest) << "the marker pulses";
      // Shown markers are not reused, so without hiding, the next round would take a second marker
      // while the checks still look at the first.
      effect().HideGrid(block);
    }
  }
}

}  // namespace
