#include "ui/second_chance.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"
#include "platform/scene/engine.h"
#include "tests/kit/game_fixture.h"
#include "ui/popup_controller.h"

namespace {

std::string Tag(int digit) { return "<sprite name=\"" + std::to_string(digit) + "\">"; }

class SecondChanceCountdownTest : public ::testing::Test {
 protected:
  SecondChanceCountdownTest() {
    game.StartGame();
    chance().gameObject().SetActive(true);
    chance().Show();
    shownAt = game.headless().engine().time;
  }
  SecondChance& chance() { return *PopupController::instance->secondChancePopup; }
  std::string Digit() { return chance().durationText->text(); }
  float Fill() { return chance().fillSecondChance->fillAmount(); }
  // Runs until `seconds` after Show.
  void RunTo(double seconds) { game.RunSeconds(seconds - (game.headless().engine().time - shownAt)); }

  CapturedLog log;
  GameFixture game;
  double shownAt = 0;
};

TEST_F(SecondChanceCountdownTest, FiveForASecondThenFourToZeroThenTheGameEnds) {
  EXPECT_EQ(Digit(), Tag(5));
  EXPECT_EQ(Fill(), 1);
  struct Point {
    double at;  // seconds after Show
    int digit;
    float fill;
  };
  for (const Point& p : {Point{0.5, 5, 1}, Point{1.5, 4, 0.9f}, Point{2.5, 3, 0.7f}, Point{3.5, 2, 0.5f},
                         Point{4.5, 1, 0.3f}, Point{5.5, 0, 0.1f}}) {
    RunTo(p.at);
    EXPECT_EQ(Digit(), Tag(p.digit)) << p.at;
    EXPECT_NEAR(Fill(), p.fill, 0.02) << p.at;
  }
  EXPECT_FALSE(log.Contains("Game Over: "));
  RunTo(6.1);
  EXPECT_EQ(Digit(), Tag(0));
  EXPECT_EQ(Fill(), 0);
  EXPECT_FALSE(chance().isUpdate);
  EXPECT_FALSE(chance().gameObject().activeSelf());
  EXPECT_EQ(log.Count("Game Over: "), 1);
}

TEST_F(SecondChanceCountdownTest, RunningCountNeverShowsFive) {
  RunTo(1);
  while (!chance().isUpdate) game.Step();
  // The count begins at the end of a frame; its first own frame already shows 4.
  game.Step();
  EXPECT_EQ(Digit(), Tag(4));
  while (chance().isUpdate) {
    EXPECT_NE(Digit(), Tag(5));
    game.Step();
  }
}

TEST_F(SecondChanceCountdownTest, ResetStopsTheCountBeforeOrAfterItBegins) {
  for (const double resetAt : {0.5, 2.5}) {
    chance().gameObject().SetActive(true);
    chance().Show();
    shownAt = game.headless().engine().time;
    RunTo(resetAt);
    chance().OnEventReset();
    EXPECT_EQ(Digit(), Tag(5)) << resetAt;
    EXPECT_EQ(Fill(), 1) << resetAt;
    EXPECT_EQ(chance().duration, chance().timeSecondChance) << resetAt;
    RunTo(8);
    EXPECT_FALSE(chance().isUpdate) << resetAt;
    EXPECT_EQ(Digit(), Tag(5)) << resetAt;
  }
  EXPECT_FALSE(log.Contains("Game Over: "));
}

// The player cannot answer an app in the background: seven seconds there, in its first second at full
// time or while it counts, and the offer is still up with the time it had left; the count then goes on.
TEST_F(SecondChanceCountdownTest, TheCountWaitsWhileTheAppIsInTheBackground) {
  Engine& engine = game.headless().engine();
  for (const double pausedAt : {0.5, 2.5}) {
    SCOPED_TRACE("sent to the background " + std::to_string(pausedAt) + " s after the offer");
    chance().gameObject().SetActive(true);
    chance().Show();
    shownAt = engine.time;
    RunTo(pausedAt);
    const std::string digit = Digit();
    const float fill = Fill();
    const bool counting = chance().isUpdate;
    const float left = chance().duration;
    engine.SetApplicationFocus(false);
    engine.SetApplicationPause(true);
    game.RunSeconds(7);
    engine.SetApplicationPause(false);
    engine.SetApplicationFocus(true);
    EXPECT_TRUE(chance().gameObject().activeSelf());
    EXPECT_EQ(Digit(), digit);
    EXPECT_EQ(Fill(), fill);
    EXPECT_EQ(chance().isUpdate, counting);
    if (counting) {
      EXPECT_EQ(chance().duration, left);
    }
    EXPECT_FALSE(log.Contains("Game Over: "));
    // Everything seven seconds later than it would have been: 2 shows at 10.5, the end comes at 13.
    RunTo(7 + 3.5);
    EXPECT_TRUE(chance().isUpdate);
    EXPECT_EQ(Digit(), Tag(2));
    RunTo(7 + 5.9);
    EXPECT_TRUE(chance().gameObject().activeSelf());
    EXPECT_FALSE(log.Contains("Game Over: "));
    RunTo(7 + 6.1);
    EXPECT_FALSE(chance().gameObject().activeSelf());
    EXPECT_EQ(log.Count("Game Over: "), 1);
    log.Clear();
  }
}

// An offer that comes while the app is already in the background (a turn that ends the game there) waits
// for the app to come back before it counts.
TEST_F(SecondChanceCountdownTest, AnOfferShownInTheBackgroundWaitsForTheApp) {
  Engine& engine = game.headless().engine();
  engine.SetApplicationPause(true);
  chance().gameObject().SetActive(true);
  chance().Show();
  game.RunSeconds(7);
  EXPECT_FALSE(chance().isUpdate);
  EXPECT_EQ(Digit(), Tag(5));
  engine.SetApplicationPause(false);
  game.RunSeconds(1.5);
  EXPECT_TRUE(chance().isUpdate);
  EXPECT_EQ(Digit(), Tag(4));
}

TEST_F(SecondChanceCountdownTest, StoppedTimeHoldsTheCount) {
  RunTo(2.5);
  Time::SetTimeScale(0);
  game.RunSeconds(10);
  EXPECT_EQ(Digit(), Tag(3));
  EXPECT_FALSE(log.Contains("Game Over: "));
  Time::SetTimeScale(1);
}

}  // namespace
