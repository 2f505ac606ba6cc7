#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/runner/board_picture.h"
#include "boosters/booster_controller.h"
#include "boosters/tutorial_manager.h"
#include "game/block_obj.h"
#include "game/playing_controller.h"
#include "platform/core/log.h"
#include "platform/gui/button.h"
#include "platform/scene/engine.h"
#include "platform/scene/routine_scheduler.h"
#include "tests/kit/game_fixture.h"
#include "ui/popup_controller.h"

namespace {

using Picture = std::vector<std::string>;

constexpr double kFrame = HeadlessEngine::kFrameSeconds;

// What the board routine has done, frame by frame, in game time.
struct Sample {
  double time;
  BlockState request;
  GameState state;
  std::size_t rows;  // line-list entries: one more after every rise
  int score;
  Picture grid;
};

class BoardRoutineTest : public ::testing::Test {
 protected:
  GameFixture game;
  std::vector<Sample> samples;

  PlayingController& controller() { return game.controller(); }
  double Now() { return game.headless().engine().time; }

  void Record(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      game.Step();
      samples.push_back({Now(), controller().blockState, controller().currentGameState,
                         controller().BlocksInGame.size(), controller().currentScore, BoardPicture::ReadGrid()});
    }
  }
  // Records until the player may move again.
  void RecordTurn(double seconds = 10) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
      Record();
      if (samples.back().state == GameState::PLAY) return;
    }
    FAIL() << "the turn did not end";
  }
  double FirstTime(const std::function<bool(const Sample&)>& holds, double after = -1) {
    for (const Sample& s : samples) {
      if (s.time > after && holds(s)) return s.time;
    }
    ADD_FAILURE() << "never happened";
    return 1e9;
  }
  // The frames when a rise brought a new row.
  std::vector<double> Rises() {
    std::vector<double> times;
    for (std::size_t i = 1; i < samples.size(); ++i) {
      if (samples[i].rows > samples[i - 1].rows) times.push_back(samples[i].time);
    }
    return times;
  }
  // The frames of fall steps that were not followed at once by a new request (something fell, or the
  // turn ended).
  std::vector<double> FallSteps() {
    std::vector<double> times;
    for (std::size_t i = 1; i < samples.size(); ++i) {
      if (samples[i - 1].request == BlockState::FALL && samples[i].request == BlockState::NONE) {
        times.push_back(samples[i].time);
      }
    }
    return times;
  }
  // A wait of `seconds` begun at `from`: it ends on the first frame at or after, up to `hops` frames later
  // for the end-of-frame steps around it.
  static void ExpectWait(double from, double to, double seconds, int hops = 2) {
    EXPECT_GE(to - from, seconds - 1e-6) << "from " << from << " to " << to;
    EXPECT_LE(to - from, seconds + (hops + 1) * kFrame + 1e-6) << "from " << from << " to " << to;
  }
};

TEST_F(BoardRoutineTest, DropWithNothingFallingStillRaisesTheRowAndEndsTheSeries) {
  game.SetUpBoard({"<>......"}, "<=><=>..");
  // As after a turn that cleared a row.
  controller().comboBlockLine = 1;
  controller().prevComboScore = 1;
  game.Drag({0, 0}, {3, 0});
  const double drop = Now();
  RecordTurn();

  // Fall step (nothing moves), 0.04 s, the rise, 0.3 s, fall step, end of turn.
  const std::vector<double> rises = Rises();
  ASSERT_EQ(rises.size(), 1u);
  ExpectWait(drop, rises[0], 0.04, 4);
  const double play = FirstTime([](const Sample& s) { return s.state == GameState::PLAY; });
  ExpectWait(rises[0], play, 0.3);
  EXPECT_EQ(samples.back().grid[PlayingController::gridHeight - 2], "...<>...");
  EXPECT_EQ(samples.back().grid[PlayingController::gridHeight - 1], "<=><=>..");
  EXPECT_TRUE(controller().finishStateInBoard);
  EXPECT_EQ(controller().comboBlockLine, 0);
}

TEST_F(BoardRoutineTest, FirstFallStepReadsTheGridRebuiltAfterTheDrop) {
  // Until the rebuild the grid still shows the block on its old, supported cells.
  game.SetUpBoard({"<>......", "<>......"});
  game.Drag({0, 1}, {4, 1});
  Record();
  Record();
  const Picture afterFirstFall = samples.back().grid;
  EXPECT_EQ(afterFirstFall[PlayingController::gridHeight - 2], "........");
  EXPECT_EQ(afterFirstFall[PlayingController::gridHeight - 1], "<>..<>..");
}

TEST_F(BoardRoutineTest, AFallIsFollowedByAClearWhoseWaitComesBeforeTheNextFall) {
  game.SetUpBoard({"o.......", "<=><>.<>"}, "<=><=>..");
  game.Drag({0, 1}, {5, 1});
  const double drop = Now();
  RecordTurn();

  // The dropped block falls into the gap, 0.3 s later the full row clears, 0.2 s later the next fall.
  const double fell = FirstTime([](const Sample& s) { return s.grid.back() == "<=><>o<>"; });
  ExpectWait(drop, fell, 0, 2);
  const double cleared = FirstTime([](const Sample& s) { return s.score > 0; });
  ExpectWait(fell, cleared, 0.3);
  const double nextFall = FirstTime([](const Sample& s) { return s.request == BlockState::FALL; }, cleared);
  ExpectWait(cleared, nextFall, 0.2);
  EXPECT_EQ(controller().currentScore, 8);
  // A turn that cleared a row keeps the series going.
  EXPECT_EQ(controller().comboBlockLine, 1);
}

TEST_F(BoardRoutineTest, BoosterTapClearsFirstThenFallsThenRaisesTheRow) {
  game.SetUpBoard({"<>......", "o......."}, "<=><=>..");
  BoosterController::instance->SetBoosterType(BoosterType::ONE_BLOCK_DESTROY);
  game.PointerDown({0, 0});
  game.Step();
  const double tap = Now();
  EXPECT_EQ(controller().currentScore, 1);
  game.PointerUp({0, 0});
  RecordTurn();

  // The block above the hammered one falls once the hammer's 0.7 s have passed; the row rises after.
  const double fell = FirstTime([](const Sample& s) { return s.grid.back() == "<>......"; });
  ExpectWait(tap, fell, 0.7, 3);
  const std::vector<double> rises = Rises();
  ASSERT_EQ(rises.size(), 1u);
  EXPECT_GT(rises[0], fell);
}

TEST_F(BoardRoutineTest, StackPushedIntoTheTopRowEndsTheGameAndTheRoutineStaysForASecondChance) {
  Picture picture(9, ".......o");
  picture.back() = "<>.....o";
  game.SetUpBoard(picture, "<=><=>.o");
  controller().VisibleWarningArea(true);
  CapturedLog log;
  game.Drag({0, 0}, {3, 0});
  Record(90);
  EXPECT_EQ(log.Count("Game Over: 0"), 1);

  EXPECT_EQ(controller().currentGameState, GameState::WATING);
  EXPECT_EQ(controller().blockState, BlockState::NONE);
  EXPECT_FALSE(controller().warningArea.activeSelf());
  EXPECT_TRUE(game.headless().engine().routines().IsRunning(controller().routineUpdate));
  game.RunSeconds(2.1);
  EXPECT_TRUE(PopupController::instance->gameOverPopup.activeSelf());
  EXPECT_EQ(BoardPicture::ReadGrid(), Picture(10, "........"));
}

TEST_F(BoardRoutineTest, BlockThatFallsOutOfTheTopRowDoesNotEndTheGame) {
  Picture picture(10, "........");
  picture.front() = "<>......";
  picture.back() = "....<=>.";
  game.SetUpBoard(picture, "<=><=>..");
  ASSERT_TRUE(controller().HasObjLimitHeight(1));
  game.Drag({4, 0}, {5, 0});
  RecordTurn();

  EXPECT_EQ(controller().currentGameState, GameState::PLAY);
  EXPECT_FALSE(controller().HasObjLimitHeight(1));
}

TEST_F(BoardRoutineTest, NearlyEmptyBoardGetsRowsAfterSixTenthsThenThreeTenths) {
  game.SetUpBoard({}, "<=>.....");
  controller().SetStateGame(GameState::WATING);
  controller().SetBlockState(BlockState::FALL);
  controller().ResetManualUpdate();
  RecordTurn();

  const std::vector<double> rises = Rises();
  ASSERT_GE(rises.size(), 2u);
  const std::vector<double> falls = FallSteps();
  ASSERT_FALSE(falls.empty());
  // An empty board asks for two refill waits, a board with only row 0 filled for one.
  ExpectWait(falls.front(), rises[0], 0.6 + 0.04, 3);
  const double secondEnd = FirstTime([](const Sample&) { return true; }, rises[0] + 0.3);
  double quiet = 0;
  for (double t : falls) {
    if (t >= secondEnd) {
      quiet = t;
      break;
    }
  }
  ExpectWait(quiet, rises[1], 0.3 + 0.04, 3);
  EXPECT_EQ(controller().GetLineWhenBoardEmpty(), 0);
}

class SecondChanceTest : public BoardRoutineTest {
 protected:
  void SetUp() override {
    game.SetUpBoard(Picture(10, "<=><=>.o"));
    controller().SetStateGame(GameState::WATING);
    controller().ResetManualUpdate();
  }
};

TEST_F(SecondChanceTest, UpperRowsGoTheGridFollowsAt082AndPlayResumesAfterOneSecond) {
  controller().SecondChance();
  Record(70);
  const double taken = samples.front().time;

  const double play = FirstTime([](const Sample& s) { return s.state == GameState::PLAY; });
  ExpectWait(taken, play, 1.0, 3);
  const double rebuilt = FirstTime([](const Sample& s) { return s.grid.front() == "........"; });
  ExpectWait(taken, rebuilt, 0.82, 3);
  // Rows 9 down to 4 of the small board are swept; rows 0 to 3 stay.
  const Picture expected = {"........", "........", "........", "........", "........",
                            "........", "<=><=>.o", "<=><=>.o", "<=><=>.o", "<=><=>.o"};
  EXPECT_EQ(BoardPicture::ReadGrid(), expected);
  for (const Ref<Button>& button : TutorialManager::instance->buttonsDisable) EXPECT_TRUE(button->interactable);
}

TEST_F(SecondChanceTest, PendingRestartDropsALateSecondChance) {
  controller().RestartGame();
  controller().SecondChance();
  controller().SetBlockState(BlockState::FALL);
  EXPECT_EQ(controller().blockState, BlockState::RESTART_GAME);
  EXPECT_EQ(controller().currentGameState, GameState::OTHER_SCREEN);

  game.RunSeconds(1.9);
  EXPECT_TRUE(controller().prevUpdateBlockState);
  EXPECT_EQ(controller().blockState, BlockState::RESTART_GAME);
  ASSERT_TRUE(game.RunUntil([this] { return !controller().prevUpdateBlockState; }, 0.3));
  EXPECT_EQ(controller().currentGameState, GameState::NONE);
  // The new game opens and hands over to the player.
  EXPECT_TRUE(game.RunUntilPlay());
  EXPECT_EQ(controller().currentScore, 0);
}

TEST_F(BoardRoutineTest, PauseEndsTheRoutineAtItsLoopPointAndTheNextDropStartsAFreshTurn) {
  game.SetUpBoard({"o......o", "<=><>.<>"}, "<=><=>..");
  game.Drag({0, 1}, {5, 1});
  game.Step(3);  // the block has fallen; the routine waits 0.3 s before the clear
  controller().pauseGame = true;
  game.RunSeconds(1);

  EXPECT_FALSE(game.headless().engine().routines().IsRunning(controller().routineUpdate));
  EXPECT_EQ(controller().blockState, BlockState::DELETE_LINE);
  EXPECT_EQ(controller().currentScore, 0);

  // Leaving the pause does not resume the cut-off turn.
  controller().pauseGame = false;
  controller().SetStateGame(GameState::PLAY);
  game.RunSeconds(1);
  EXPECT_EQ(controller().currentScore, 0);

  const std::size_t rows = controller().BlocksInGame.size();
  game.Drag({7, 1}, {6, 1});
  EXPECT_EQ(controller().blockState, BlockState::FALL);
  EXPECT_TRUE(game.RunUntilPlay());
  EXPECT_EQ(controller().BlocksInGame.size(), rows + 1);
}

}  // namespace
