#include "boosters/grid_effect.h"

#include <gtest/gtest.h>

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
  BlockObj& BlockAt(int row, int column) { return *game.controller().gridInGame[row].gridList[column].Block(); }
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
  effect().ShowGrid(block, {{0, 3, 0}});
  EXPECT_EQ(Shown(2), (std::vector<Vec3>{{2, 0, 0}, {4, 0, 0}, {0, 3, 0}}));
  EXPECT_TRUE(Pool(2)[0].GetChild(0).GetComponent<LegacyAnimation>()->isPlaying());

  effect().HideGrid(block);
  game.Step();
  EXPECT_TRUE(Shown(2).empty());
  for (const SceneObject& marker : Pool(2)) EXPECT_TRUE(marker);
}

TEST_F(GridEffectTest, PlacesBeyondThePoolAreSkipped) {
  game.SetUpBoard({"<===>..."});
  std::vector<Vec3> places;
  for (int i = 0; i <= effect().poolType5; ++i) places.push_back({0, static_cast<float>(i), 0});
  effect().ShowGrid(BlockAt(0, 0), places);
  places.pop_back();
  EXPECT_EQ(Shown(5), places);
}

TEST_F(GridEffectTest, OutlinesTakeTheBlocksWidthAndColourAndSpecialBlocksShowWhite) {
  game.SetUpBoard({"(-)<==>."});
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
    effect().HideGrid(block);
  }
}

TEST_F(GridEffectTest, TheLessonsMarkIsTintedAndKeepsItsImage) {
  game.SetUpBoard({"(-)....."});
  BlockObj& block = BlockAt(0, 0);
  block.colorID = 1;
  effect().ShowGridTutorial(block, {5, 0, 0});
  EXPECT_EQ(Shown(3), (std::vector<Vec3>{{5, 0, 0}}));
  const Ref<SpriteRenderer> outline = Outline(Pool(3)[0]);
  EXPECT_EQ(outline->color, effect().colorGrid[1]);
  EXPECT_EQ(outline->sprite, effect().block_outLine_normal);
  EXPECT_TRUE(Pool(3)[0].GetChild(0).GetComponent<LegacyAnimation>()->isPlaying());
}

}  // namespace
