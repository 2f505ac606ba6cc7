#include "boosters/booster_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "boosters/grid_effect.h"
#include "game/block_obj.h"
#include "game/playing_controller.h"
#include "platform/engine.h"
#include "platform/prefs_store.h"
#include "tests/kit/game_fixture.h"

namespace {

class BoosterControllerTest : public ::testing::Test {
 protected:
  GameFixture game;
  BoosterController& booster() { return *BoosterController::instance; }
};

TEST_F(BoosterControllerTest, DisarmingClearsTheTargetHidesTheOverlayAndRestoresTheButtons) {
  game.SetUpBoard({"<>......"});
  booster().boardBoosterSelectedBlock.SetActive(true);
  booster().AnimationScale(booster().rectButtonsBooster[1], true);
  game.RunSeconds(0.3);
  SceneObject button = booster().rectButtonsBooster[1]->gameObject();
  EXPECT_FLOAT_EQ(button.localScale().x, 1.12f);
  EXPECT_TRUE(button.Find("OutLine").activeSelf());
  booster().SetBoosterType(BoosterType::ONE_BLOCK_DESTROY);
  booster().destroyObj = game.controller().gridInGame[0].gridList[0].Block()->gameObject();

  booster().SetBoosterType(BoosterType::NONE);
  game.RunSeconds(0.3);

  EXPECT_EQ(booster().destroyObj, nullptr);
  EXPECT_FALSE(booster().boardBoosterSelectedBlock.activeSelf());
  EXPECT_FLOAT_EQ(button.localScale().x, 1);
  EXPECT_FLOAT_EQ(button.localScale().y, 1);
  EXPECT_FALSE(button.Find("OutLine").activeSelf());
}

TEST_F(BoosterControllerTest, UsingAChargeStoresTheStockAndRelabelsTheButton) {
  EXPECT_EQ(booster().textBoosterOneRow->text(), "x3");
  for (int used = 1; used <= 3; ++used) booster().CompleteUsedBooster(2);
  EXPECT_EQ(game.headless().engine().prefs().GetInt("ONE_ROW_DESTROY", -1), 0);
  EXPECT_EQ(booster().textBoosterOneRow->text(), "AD + 2");
  EXPECT_EQ(booster().textBoosterOneBlock->text(), "x3");
  booster().CompleteUsedBooster(0);
  EXPECT_FALSE(game.headless().engine().prefs().HasKey("ONE_BLOCK_DESTROY"));
}

TEST_F(BoosterControllerTest, RowUnderTheTouchRoundsHalvesToEvenAndCountsJustBelowTheBoardAsRowZero) {
  struct Case {
    float y;
    int row;
  };
  for (const Case& c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{-0.9f, 0}, Case{-1.6f, -2}}) {
    game.PointerDown({3, c.y});
    game.Step();
    EXPECT_EQ(booster().RowPosition(), c.row) << c.y;
    game.PointerUp({3, c.y});
    game.Step();
  }
}

TEST_F(BoosterControllerTest, FreePlacesStartAtEachFreeStretchEveryWidthCells) {
  game.SetUpBoard({"<>......", "...o..o."});
  BlockObj& twoWide = *game.controller().gridInGame[1].gridList[0].Block();

  booster().ShowGrid(twoWide);

  const std::vector<Vec3>& places = booster().gridsPosition;
  const std::vector<Vec3> lowest = {{0, 0, 0}, {4, 0, 0}, {2, 1, 0}, {4, 1, 0}, {6, 1, 0}, {0, 2, 0}};
  ASSERT_EQ(places.size(), 2 + 3 + 4 * 8u);
  EXPECT_EQ(std::vector<Vec3>(places.begin(), places.begin() + 6), lowest);
  // One marker per place, at the place.
  int shown = 0;
  for (const SceneObject& marker : booster().gridEffect->blocksGridType2) shown += marker.activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, static_cast<int>(places.size()));
  EXPECT_EQ(booster().gridEffect->blocksGridType2[1].position(), (Vec3{4, 0, 0}));

  booster().HideGrid(twoWide);
  for (const SceneObject& marker : booster().gridEffect->blocksGridType2) EXPECT_FALSE(marker.activeSelf());
}

}  // namespace
