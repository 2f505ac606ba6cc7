/*
 * Checks how pausing, resuming and leaving for the menu interact with work that is still pending:
 * the delayed stop of time, a running turn, the opening rows and the clean-up of the board. A
 * pause changes the game state at once but stops the time scale half a second later, so the tests
 * act inside that gap and then run past the moment when the stale work would have struck. Turns
 * are started by a real drag, and their progress is read from the controller's state and the board
 * picture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/runner/board_picture.h"
#include "game/playing_controller.h"
#include "platform/audio/audio_log.h"
#include "platform/scene/engine.h"
#include "tests/kit/event_recorder.h"
#include "tests/kit/game_fixture.h"
#include "ui/popup_controller.h"

namespace {

using Picture = std::vector<std::string>;

// Puts each test into a started game. The fixture is declared below the constructor but is built
// before the constructor's body runs.
class PauseTest : public ::testing::Test {
 protected:
  PauseTest() { game.StartGame(); }
  PlayingController& controller() { return game.controller(); }
  static float TimeScale() { return Time::timeScale(); }

  GameFixture game;
};

TEST_F(PauseTest, TimeStopsHalfASecondAfterPausingWhilePlayTimeGoesOn) {
  controller().PauseGame(true);
  EXPECT_TRUE(controller().pauseGame);
  EXPECT_EQ(controller().currentGameState, GameState::WATING);
  // The checks at 0.45 s and 0.55 s bracket the half-second delay.
  game.RunSeconds(0.45);
  EXPECT_EQ(TimeScale(), 1);
  game.RunSeconds(0.1);
  EXPECT_EQ(TimeScale(), 0);

  // The fixture still runs frames while the time scale is 0, and play time has to advance by their
  // real length.
  const float before = controller().game_play_time();
  game.RunSeconds(2);
  EXPECT_NEAR(controller().game_play_time() - before, 2, 0.02);

  // Resuming restores time and play at once, without a frame in between.
  controller().PauseGame(false);
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_EQ(controller().currentGameState, GameState::PLAY);
}

TEST_F(PauseTest, AStopPendingFromAnEarlierPauseFreezesNeitherAResumedGameNorTheNextPause) {
  controller().PauseGame(true);
  game.RunSeconds(0.3);
  controller().PauseGame(false);
  // Runs well past the 0.5 s mark at which the cancelled pause would have stopped time.
  game.RunSeconds(1);
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_EQ(controller().currentGameState, GameState::PLAY);

  // Paused again 0.3 s after a pause: time still runs 0.45 s into the second pause.
  controller().PauseGame(true);
  game.RunSeconds(0.3);
  controller().PauseGame(false);
  controller().PauseGame(true);
  // A stop left over from the first pause would strike 0.2 s into the second, since 0.3 s of its
  // 0.5 s had already passed. Time still running at 0.45 s shows that the delay was counted
  // afresh.
  game.RunSeconds(0.45);
  EXPECT_EQ(TimeScale(), 1);
  game.RunSeconds(0.1);
  EXPECT_EQ(TimeScale(), 0);
}

TEST_F(PauseTest, LeavingForTheMenuRightAfterPausingKeepsTimeRunning) {
  controller().PauseGame(true);
  game.RunSeconds(0.2);
  PopupController::instance->OnEventMainMenu();
  // The stop was due 0.3 s after leaving, so one second covers it.
  game.RunSeconds(1);
  EXPECT_EQ(TimeScale(), 1);
  EXPECT_TRUE(controller().BlocksInGame.empty());
  EXPECT_FALSE(controller().pauseGame);
}

TEST(PauseDuringATurnTest, ResumedBeforeItsNextStepTheTurnKeepsThePlayerWaitingUntilItEnds) {
  GameFixture game;
  PlayingController& controller = game.controller();
  game.SetUpBoard({"o.<>...."}, "<==><==>");
  game.Drag({0, 0}, {1, 0});
  controller.PauseGame(true);
  game.RunSeconds(0.1);
  controller.PauseGame(false);
  // Unlike a resume on a quiet board, this one must not hand over to the player, because the turn
  // is still running.
  EXPECT_EQ(controller.currentGameState, GameState::WATING);
  EXPECT_TRUE(game.RunUntilPlay());
  // The row of the turn rose.
  EXPECT_EQ(BoardPicture::ReadGrid().back(), "<==><==>");
}

TEST(PauseDuringATurnTest, ATurnThatEndedWhilePausedResumesInPlay) {
  GameFixture game;
  PlayingController& controller = game.controller();
  game.SetUpBoard({"o.<>...."}, "<==><==>");
  game.Drag({0, 0}, {1, 0});
  // Paused just before the last fall step: the routine finishes the turn on its way to its pause.
  ASSERT_TRUE(
      game.RunUntil([&] { return controller.finishStateInBoard && controller.blockState == BlockState::FALL; }, 2));
  controller.PauseGame(true);
  // Long enough for the routine to end the turn, yet short of the half second after which time
  // would stop.
  game.RunSeconds(0.1);
  ASSERT_EQ(controller.currentGameState, GameState::PLAY);
  controller.PauseGame(false);
  EXPECT_EQ(controller.currentGameState, GameState::PLAY);
}

TEST(MainMenuTest, ARestartPressedRightAfterLeavingCallsOffTheCleanUp) {
  GameFixture game;
  game.StartGame();
  PopupController::instance->OnEventPause(true);
  PopupController::instance->OnEventMainMenu();
  // Leaving empties the board between 0.1 s and 0.2 s later, so this restart arrives while the
  // clean-up is still pending. If it went ahead, it would take the new game's rows.
  game.RunSeconds(0.05);
  PopupController::instance->OnEventRestart();
  ASSERT_TRUE(game.RunUntilPlay(10));
  EXPECT_FALSE(game.controller().BlocksInGame.empty());
  EXPECT_NE(BoardPicture::ReadGrid().back(), "........");
}

TEST(MainMenuTest, BoardIsClearedAfterAMomentWithoutEffectsAndNoTurnGoesOn) {
  GameFixture game;
  PlayingController& controller = game.controller();
  Picture picture(4, "........");
  picture.back() = "o.<>....";
  game.SetUpBoard(picture, "<=>.....");
  controller.UpdateScore(9);
  EventRecorder events;
  // A move starts a turn; the player leaves while it runs.
  game.Drag({0, 0}, {1, 0});
  ASSERT_EQ(controller.currentGameState, GameState::WATING);
  // Cleared after the drag, so that sounds of the move itself do not count against the silence
  // expected after leaving.
  AudioLog::Clear();
  PopupController::instance->OnEventMainMenu();

  EXPECT_EQ(events.Named("game_pass").size(), 1u);
  EXPECT_EQ(controller.currentGameState, GameState::OTHER_SCREEN);
  EXPECT_TRUE(PopupController::instance->canvasMain.activeSelf());
  game.RunSeconds(0.1);
  EXPECT_FALSE(controller.BlocksInGame.empty());
  game.RunSeconds(0.1);
  EXPECT_TRUE(controller.BlocksInGame.empty());
  EXPECT_EQ(controller.currentScore, 0);

  // Nothing of the cut-off turn follows on the emptied board, and nothing was heard.
  game.RunSeconds(3);
  EXPECT_TRUE(controller.BlocksInGame.empty());
  EXPECT_EQ(BoardPicture::ReadGrid(), Picture(10, "........"));
  EXPECT_EQ(controller.currentGameState, GameState::NONE);
  EXPECT_FALSE(controller.BoardWorkUnderWay());
  EXPECT_TRUE(AudioLog::oneShots().empty());
}

TEST(MainMenuTest, OpeningRowsStopWhenThePlayerLeavesDuringThem) {
  GameFixture game;
  PopupController::instance->OnEventStart();
  game.RunSeconds(0.4);
  // Confirms that the opening is still running, as otherwise leaving would interrupt nothing.
  ASSERT_TRUE(game.controller().BoardWorkUnderWay());
  PopupController::instance->OnEventMainMenu();
  game.RunSeconds(3);
  EXPECT_TRUE(game.controller().BlocksInGame.empty());
  EXPECT_EQ(game.controller().currentGameState, GameState::NONE);
  EXPECT_FALSE(game.controller().BoardWorkUnderWay());
}

TEST(BoardWorkTest, OpeningRowsAndSweepsCountAsBoardWork) {
  GameFixture game;
  PlayingController& controller = game.controller();
  EXPECT_FALSE(controller.BoardWorkUnderWay());
  PopupController::instance->OnEventStart();
  EXPECT_TRUE(controller.BoardWorkUnderWay());
  ASSERT_TRUE(game.RunUntilPlay());
  EXPECT_FALSE(controller.BoardWorkUnderWay());

  controller.GameOver();
  EXPECT_TRUE(controller.BoardWorkUnderWay());
  // The sweep ends within a second, so the longer wait for the game-over popup does not count as
  // board work.
  EXPECT_TRUE(game.RunUntil([&] { return !controller.BoardWorkUnderWay(); }, 1));
}

}  // namespace
