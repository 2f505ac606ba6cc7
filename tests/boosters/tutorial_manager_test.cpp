#include "boosters/tutorial_manager.h"

#include <gtest/gtest.h>

#include "game/block_controller.h"
#include "game/block_obj.h"
#include "game/playing_controller.h"
#include "platform/button.h"
#include "platform/engine.h"
#include "platform/prefs_store.h"
#include "app/board_picture.h"
#include "tests/kit/game_fixture.h"

namespace {

bool ButtonsUsable() {
  for (const Ref<Button>& button : TutorialManager::instance->buttonsDisable) {
    if (!button->interactable) return false;
  }
  return true;
}

// Drags the demonstrated block of `step` so that its left end lands on `column`.
void MoveDemonstratedBlock(GameFixture& game, int step, float column) {
  const Vec3 at = TutorialManager::instance->blockObjs.at(step)->gameObject().position();
  game.Drag({at.x, at.y}, {column, at.y});
}

class TutorialTest : public ::testing::TestWithParam<bool> {};

TEST_P(TutorialTest, TwoScriptedMovesClearTwoRowsAndEndTheLessonForGood) {
  GameFixture game(GameFixture::Options{.smallBoard = GetParam(), .tutorial = true});
  TutorialManager& tutorial = *TutorialManager::instance;
  EXPECT_FALSE(ButtonsUsable());
  game.StartGame();
  game.RunSeconds(0.2);
  EXPECT_TRUE(tutorial.handObject.activeSelf());
  EXPECT_FALSE(ButtonsUsable());

  // One column off: the block goes back and no turn starts.
  MoveDemonstratedBlock(game, 0, 4);
  EXPECT_EQ(game.controller().currentGameState, GameState::PLAY);

  MoveDemonstratedBlock(game, 0, 5);
  ASSERT_TRUE(game.RunUntilPlay());
  EXPECT_TRUE(BlockController::instance->Tutorial_step_2);
  EXPECT_GT(game.controller().currentScore, 0);
  // The second step's rows have risen and the counter starts the series at 1.
  EXPECT_EQ(game.controller().comboBlockLine, 1);
  game.RunSeconds(0.1);
  EXPECT_TRUE(tutorial.handObject.activeSelf());
  const int afterFirst = game.controller().currentScore;

  MoveDemonstratedBlock(game, 1, 3);
  ASSERT_TRUE(game.RunUntilPlay());
  EXPECT_GT(game.controller().currentScore, afterFirst);
  EXPECT_FALSE(BlockController::instance->tutorial);
  EXPECT_FALSE(tutorial.handObject.activeSelf());
  EXPECT_EQ(game.headless().engine().prefs().GetInt("Tutorial", 0), 1);
  EXPECT_TRUE(ButtonsUsable());
}

INSTANTIATE_TEST_SUITE_P(Boards, TutorialTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Small" : "Large"; });

}  // namespace
