/*
 * Drives a headless game through its start, the rise of a row and its end, and checks the state,
 * the row positions and the popup. Game time passes when a test runs the fixture forward, so a
 * check made straight after a call sees its immediate effects and a check made after a run sees
 * the timed ones. Row positions come from the controller's line list, which ends with the preview.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/runner/board_picture.h"
#include "game/block_obj.h"
#include "game/playing_controller.h"
#include "platform/core/log.h"
#include "platform/graphics/sprite_renderer.h"
#include "platform/scene/engine.h"
#include "platform/storage/prefs_store.h"
#include "tests/kit/game_fixture.h"
#include "ui/popup_controller.h"

namespace {

// The height every block of each line-list entry stands at.
std::vector<float> EntryHeights(const PlayingController& controller) {
  // An entry must hold at least one block, as its first block gives the height the others are
  // compared with. A mismatch is reported without ending the test, and the heights come back in
  // line-list order.
  std::vector<float> heights;
  for (const BlockContainer& entry : controller.BlocksInGame) {
    const float y = entry.blocks.front()->gameObject().position().y;
    for (const Ref<BlockObj>& block : entry.blocks) EXPECT_FLOAT_EQ(block->gameObject().position().y, y);
    heights.push_back(y);
  }
  return heights;
}

TEST(NewGameTest, FirstGameIsCountedAndStored) {
  GameFixture game;
  EXPECT_EQ(game.controller().game_total, 0);
  CapturedLog log;
  game.StartGame();
  EXPECT_EQ(game.controller().game_total, 1);
  // The fallback of -1 makes a key that was not stored fail here.
  EXPECT_EQ(game.headless().engine().prefs().GetInt("game_total", -1), 1);
  EXPECT_TRUE(log.Contains("New Game : 1"));
  EXPECT_EQ(game.controller().currentGameState, GameState::PLAY);
}

TEST(NewGameTest, OpeningRowsStandOnRowsOneAndZeroWithThePreviewBelow) {
  for (const bool tutorial : {false, true}) {
    GameFixture game(GameFixture::Options{.tutorial = tutorial});
    PopupController::instance->OnEventStart();
    // Every opening row has risen and moved; the first turn has not begun.
    game.RunSeconds(tutorial ? 1.2 : 1.5);
    EXPECT_EQ(game.controller().currentGameState, GameState::NONE);
    // Outside the lesson a fourth entry stays at -2.5, ahead of the two board rows and the
    // preview. Exact comparison works because these values have exact binary forms.
    const std::vector<float> expected =
        tutorial ? std::vector<float>{1, 0, -1.5f} : std::vector<float>{-2.5f, 1, 0, -1.5f};
    EXPECT_EQ(EntryHeights(game.controller()), expected) << tutorial;
    EXPECT_TRUE(game.RunUntilPlay()) << tutorial;
  }
}

// The first row of a game outside the lesson never reaches the board: it is not drawn, while every
// other row, the preview among them, is.
TEST(NewGameTest, TheRowThatStaysBelowThePreviewIsNotDrawn) {
  GameFixture game;
  PopupController::instance->OnEventStart();
  ASSERT_TRUE(game.RunUntilPlay());
  const std::vector<BlockContainer>& entries = game.controller().BlocksInGame;
  ASSERT_GE(entries.size(), 3u);
  for (std::size_t index = 0; index < entries.size(); ++index) {
    for (const Ref<BlockObj>& block : entries[index].blocks) {
      for (const Ref<SpriteRenderer>& renderer : block->gameObject().GetComponentsInChildren<SpriteRenderer>(true)) {
        EXPECT_EQ(renderer->enabled(), index != 0) << "entry " << index;
      }
    }
  }
}

TEST(MoveNextLineTest, PreviewJumpsToMinusOneThenSlidesIntoRowZero) {
  GameFixture game;
  game.SetUpBoard({"o......."}, "<>......");
  PlayingController& controller = game.controller();
  // Taken before the rise, because afterwards back() is the new preview.
  Ref<BlockObj> preview = controller.BlocksInGame.back().blocks.front();

  controller.MoveNextLine(false);
  EXPECT_FLOAT_EQ(preview->gameObject().position().y, -1);
  EXPECT_EQ(preview->currentY, 0);
  for (const Ref<BlockObj>& block : controller.BlocksInGame.back().blocks) EXPECT_EQ(block->currentY, -1);

  game.RunSeconds(0.35);
  // The single board row went from 0 to 1, the old preview took row 0, and a new preview waits at
  // -1.5.
  const std::vector<float> expected = {-2.5f, 1, 0, -1.5f};
  EXPECT_EQ(EntryHeights(controller), expected);
}

TEST(MoveNextLineTest, NoRowRisesWhileLeavingTheGame) {
  GameFixture game;
  game.SetUpBoard({"o......."});
  game.controller().SetStateGame(GameState::OTHER_SCREEN);
  game.controller().MoveNextLine(true);
  EXPECT_EQ(game.controller().BlocksInGame.size(), 2u);
}

TEST(GameOverTest, BoardIsSweptTopFirstAndThePopupShowsTwoSecondsLater) {
  GameFixture game;
  game.SetUpBoard({"<>......", "<=>.<>.o"});
  game.controller().UpdateScore(12);
  game.controller().GameOver();

  // Top row at once, the next 0.02 s later.
  EXPECT_TRUE(game.controller().gridInGame[1].gridList[0].Block()->IsDestroy);
  // No time has passed since the call, so the lower row, grid index 0, is still untouched.
  EXPECT_FALSE(game.controller().gridInGame[0].gridList[0].Block()->IsDestroy);
  // Checks at 1.95 s and 2.05 s bracket the two-second delay.
  game.RunSeconds(1.95);
  EXPECT_FALSE(PopupController::instance->gameOverPopup.activeSelf());
  game.RunSeconds(0.1);
  EXPECT_TRUE(PopupController::instance->gameOverPopup.activeSelf());
  EXPECT_EQ(PopupController::instance->scoreGameOver->text(), "12");
  EXPECT_EQ(BoardPicture::ReadGrid(2), (std::vector<std::string>{"........", "........"}));
}

}  // namespace
