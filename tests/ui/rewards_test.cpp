/*
 * Plays short turns in the authored game and checks its rewards and warnings: the new-best banner,
 * the game-over ribbon and the pulsing warning area. Tests read object activity, sprite alpha and
 * the log of one-shot sounds. The best score has to be set before the game begins, and scores are
 * then built up in steps of eight points by ScoreEight.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/data_in_game.h"
#include "game/playing_controller.h"
#include "platform/audio/audio_log.h"
#include "platform/graphics/sprite_renderer.h"
#include "platform/scene/engine.h"
#include "platform/storage/prefs_store.h"
#include "tests/kit/game_fixture.h"
#include "ui/game_over_celebration.h"
#include "ui/new_best_notice.h"
#include "ui/popup_controller.h"

namespace {

// Counts the clip over everything in the log, which grows until AudioLog::Clear. Unless a test
// clears it, the expected numbers are running totals: 2 means one more than the last 1.
int Played(const std::string& clip) {
  const auto& shots = AudioLog::oneShots();
  return static_cast<int>(
      std::count_if(shots.begin(), shots.end(), [&](const AudioLog::OneShot& shot) { return shot.clip == clip; }));
}

SceneObject Banner() {
  return SceneObject::FindByName("NewBestNotice").GetComponent<NewBestNotice>()->banner->gameObject();
}

class RewardsTest : public ::testing::Test {
 protected:
  // A game on the small board begun with a best score of `best`.
  void BeginWithBest(int best) {
    // Written before the game begins, so that the game starts with this as the score to beat.
    DataInGame::BestScore8x8 = best;
    game.controller().ClearAllDataBeginGame(false, true);
  }
  // One drop on a fresh board, the score kept, that clears row 0 for 8 points; until the points count.
  void ScoreEight() {
    // The turn before may still be settling, and a board laid in the middle of it would be
    // disturbed. The ASSERT leaves only this helper, not the test that called it.
    if (game.controller().currentGameState == GameState::WATING) {
      ASSERT_TRUE(game.RunUntilPlay()) << "the last turn ended";
    }
    game.controller().ClearAllDataBeginGame(false, false);
    // Not a series: each drop scores single.
    game.controller().comboBlockLine = 0;
    // The lower row is full but for column 7: three cells, four cells, one gap. The single block
    // above it moves from column 6 to 7, drops into the gap and completes the eight cells.
    game.SetUpBoard({"......o.", "<=><==>."});
    // Compared with the score before the drop, because the score carries over from one call to the
    // next within a game.
    const int before = game.controller().currentScore;
    game.Drag({6, 1}, {7, 1});
    ASSERT_TRUE(game.RunUntil([&] { return game.controller().currentScore == before + 8; }, 2));
    game.Step();
  }

  GameFixture game;
};

TEST_F(RewardsTest, ANewBestShowsOnceInAGameTheMomentTheScorePassesIt) {
  BeginWithBest(5);
  ScoreEight();
  EXPECT_EQ(Played("sfx_new_best"), 1);
  EXPECT_TRUE(Banner().activeSelf());
  game.RunSeconds(2);
  EXPECT_FALSE(Banner().activeSelf()) << "it goes by itself";
  ScoreEight();
  EXPECT_EQ(Played("sfx_new_best"), 1) << "once a game";
  EXPECT_FALSE(Banner().activeSelf());

  // The next game has the new best to beat.
  game.controller().ClearAllDataBeginGame(false, true);
  // The first game ended at 16 and this one starts from 0, so the three drops bring it to 8, 16
  // and 24. Reaching 16 only equals the best; the third drop passes it, and the total goes from
  // one to two.
  ScoreEight();
  EXPECT_EQ(Played("sfx_new_best"), 1) << "8 does not beat 16";
  ScoreEight();
  ScoreEight();
  EXPECT_EQ(Played("sfx_new_best"), 2) << "24 does";
}

TEST_F(RewardsTest, NoNewBestWithoutABestToBeatOrWithoutPassingIt) {
  // With 0 there is no best to beat, with 8 the score only equals it, and with 20 it falls short.
  for (const int best : {0, 8, 20}) {
    SCOPED_TRACE(best);
    BeginWithBest(best);
    ScoreEight();
    EXPECT_EQ(Played("sfx_new_best"), 0);
    EXPECT_FALSE(Banner().activeSelf());
  }
}

TEST_F(RewardsTest, TheGameOverScreenCrownsAGameThatBeatTheBest) {
  const Ref<GameOverCelebration> celebration =
      PopupController::instance->gameOverPopup.GetComponent<GameOverCelebration>();
  ASSERT_TRUE(celebration);
  for (const bool beaten : {true, false}) {
    SCOPED_TRACE(beaten);
    // The game scores 8, which beats 5 but not 50.
    BeginWithBest(beaten ? 5 : 50);
    ScoreEight();
    PopupController::instance->ShowGameOverPopUp();
    game.Step();
    EXPECT_EQ(celebration->ribbon->gameObject().activeSelf(), beaten);
    EXPECT_EQ(Played("sfx_best_fanfare"), beaten ? 1 : 0);
    EXPECT_EQ(Played("sfx_game_over"), 1) << "the game-over tune plays all the same";
    // The popup is closed and the log cleared, so that the second round opens the screen anew and
    // its counts start from zero.
    PopupController::instance->gameOverPopup.SetActive(false);
    AudioLog::Clear();
  }
}

// A turn that ends with the stack in the row under the top one: the warning shows over the top two rows.
void WarnAfterATurn(GameFixture& game) {
  std::vector<std::string> picture(8, "o.......");
  picture.back() = "o.<>....";
  game.SetUpBoard(picture, "<=><=>..");
  // Moves the two-cell block of the bottom row from column 2 to column 4. Only three of that row's
  // eight cells are filled, so it does not clear, and the column on the left keeps its height.
  game.Drag({2, 0}, {4, 0});
  ASSERT_TRUE(game.RunUntilPlay());
  ASSERT_TRUE(game.controller().warningArea.activeSelf());
}

TEST_F(RewardsTest, TheWarningPulsesWhileItShowsWithASoftAlarmTheFirstTimeInAGame) {
  WarnAfterATurn(game);
  EXPECT_EQ(Played("sfx_warning"), 1);
  const Ref<SpriteRenderer> area = game.controller().warningArea.GetComponent<SpriteRenderer>();
  // The two start at the opposite ends of the alpha range, so the first frame read replaces them.
  float faintest = 1;
  float fullest = 0;
  for (int frame = 0; frame < 60; ++frame) {
    game.Step();
    faintest = std::min(faintest, area->color.a);
    fullest = std::max(fullest, area->color.a);
  }
  EXPECT_GT(fullest, 0.9f);
  EXPECT_LT(faintest, 0.5f);

  game.controller().VisibleWarningArea(false);
  // A frame runs while the area is hidden, so the second showing is a real change from off to on,
  // and still the alarm stays silent.
  game.Step();
  game.controller().VisibleWarningArea(true);
  game.Step();
  EXPECT_EQ(Played("sfx_warning"), 1) << "once a game";

  game.controller().ClearAllDataBeginGame(false, true);
  WarnAfterATurn(game);
  EXPECT_EQ(Played("sfx_warning"), 2) << "again in the next game";
}

TEST_F(RewardsTest, WithReducedMotionTheWarningOnlyBreathes) {
  Engine::Current().prefs().SetInt("ReducedMotion", 1);
  WarnAfterATurn(game);
  const Ref<SpriteRenderer> area = game.controller().warningArea.GetComponent<SpriteRenderer>();
  float faintest = 1;
  for (int frame = 0; frame < 60; ++frame) {
    game.Step();
    faintest = std::min(faintest, area->color.a);
  }
  // The lower bound shows that the pulse is shallower than the full one, which dips below 0.5; the
  // upper bound shows that it has not stopped altogether.
  EXPECT_GT(faintest, 0.75f);
  EXPECT_LT(faintest, 0.95f);
}

}  // namespace
