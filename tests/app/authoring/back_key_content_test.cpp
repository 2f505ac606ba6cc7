/*
 * Presses the back key in each state of the game and checks which popup, game state or quit
 * request follows. The fixture builds a whole game, sets the device flag that makes the key act as
 * on the desktop and shows the menu; each press is followed by one step so that the game can
 * react. The phone test clears that flag and reads the calls recorded by the simulated Android
 * device instead.
 */
#include "app/authoring/back_key_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/playing_controller.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/gui/button.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/sim/android_device.h"
#include "tests/kit/game_fixture.h"
#include "ui/popup_controller.h"
#include "ui/second_chance.h"

namespace {

// Dereferences the instance unchecked, so a game must have been built first.
PopupController& Popups() { return *PopupController::instance; }

// Looks the popup up afresh on each call and finds it even while it is inactive, which the first
// test relies on.
SceneObject QuitPopup() { return SceneObject::FindByName("QuitPopup"); }

// The game's own scene on the desktop, where the back key is Escape; the flow starts on the menu.
class BackKeyTest : public ::testing::Test {
 protected:
  BackKeyTest() {
    Log::SetStderrEnabled(false);
    device().backKeyQuitsApp = true;
    Popups().canvasMain.SetActive(true);
  }
  // The switch is global, so it is turned back on for the tests that follow.
  ~BackKeyTest() override { Log::SetStderrEnabled(true); }
  Device& device() { return game.headless().engine().device(); }
  PlayingController& controller() { return game.controller(); }
  void Back() {
    game.headless().PressBackKey();
    game.Step();
  }
  // Both must agree: the popup on screen and the controller's own flag.
  bool Paused() { return Popups().pausePopup.activeSelf() && controller().pauseGame; }

  // Declared before the game, so it is built first and destroyed last.
  CapturedLog log;
  GameFixture game;
};

TEST_F(BackKeyTest, OnTheMenuItAsksWhetherToQuitAndOnlyQuitEndsTheApp) {
  ASSERT_TRUE(QuitPopup());
  EXPECT_FALSE(QuitPopup().activeSelf());
  Back();
  EXPECT_TRUE(QuitPopup().activeSelf());
  // Back again is the question's cancel.
  Back();
  EXPECT_FALSE(QuitPopup().activeSelf());
  EXPECT_TRUE(Popups().canvasMain.activeSelf());
  Back();
  ASSERT_TRUE(QuitPopup().Find("cancel").GetComponent<Button>()->Click());
  EXPECT_FALSE(QuitPopup().activeSelf());
  // Two questions have been dismissed by now, one by the key and one by the button, and neither
  // may leave a quit request behind.
  EXPECT_FALSE(game.headless().QuitRequested());

  Back();
  ASSERT_TRUE(QuitPopup().Find("quit").GetComponent<Button>()->Click());
  game.Step();
  EXPECT_TRUE(game.headless().QuitRequested());
}

TEST_F(BackKeyTest, InAGameItPausesAndOnThePausePopupItResumes) {
  game.StartGame();
  ASSERT_EQ(controller().currentGameState, GameState::PLAY);
  Back();
  EXPECT_TRUE(Paused());
  EXPECT_EQ(controller().currentGameState, GameState::WATING);
  game.RunSeconds(1);
  EXPECT_EQ(Time::timeScale(), 0);
  // The same key now closes the popup; it must not stack the quit question on top of it.
  Back();
  EXPECT_FALSE(Popups().pausePopup.activeSelf());
  EXPECT_FALSE(controller().pauseGame);
  EXPECT_EQ(controller().currentGameState, GameState::PLAY);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_FALSE(QuitPopup().activeSelf());
  EXPECT_FALSE(game.headless().QuitRequested());
}

// While the pause button is locked (the sweep of a lost game, the lesson) the key does nothing.
TEST_F(BackKeyTest, WhileThePauseButtonIsLockedNothingHappens) {
  game.StartGame();
  controller().GameOver();
  game.Step();
  Back();
  EXPECT_FALSE(Popups().pausePopup.activeSelf());
  EXPECT_FALSE(controller().pauseGame);
  // The key must not drop the player to the menu either.
  EXPECT_FALSE(Popups().canvasMain.activeSelf());
  EXPECT_FALSE(QuitPopup().activeSelf());
  EXPECT_FALSE(game.headless().QuitRequested());
}

// Stands outside the fixture because it needs a game built with the tutorial on; it therefore sets
// the device flag and restores the log output itself.
TEST(BackKeyLessonTest, DuringTheLessonNothingHappens) {
  Log::SetStderrEnabled(false);
  GameFixture lesson({.tutorial = true});
  lesson.headless().engine().device().backKeyQuitsApp = true;
  lesson.StartGame();
  lesson.headless().PressBackKey();
  lesson.Step();
  EXPECT_FALSE(Popups().pausePopup.activeSelf());
  EXPECT_EQ(lesson.controller().currentGameState, GameState::PLAY);
  EXPECT_FALSE(lesson.headless().QuitRequested());
  // Reached even when a check above fails, because EXPECT does not leave the test as ASSERT would.
  Log::SetStderrEnabled(true);
}

TEST_F(BackKeyTest, OnTheSecondChanceOfferItDeclinesAndOnGameOverItGoesToTheMenu) {
  game.StartGame();
  // The offer is opened by hand, without playing a game to its end.
  SecondChance& chance = *Popups().secondChancePopup;
  chance.gameObject().SetActive(true);
  chance.Show();
  game.RunSeconds(2);
  // Pressed two seconds in, while the offer is still counting.
  Back();
  EXPECT_FALSE(chance.gameObject().activeSelf());
  EXPECT_FALSE(chance.isUpdate);
  EXPECT_EQ(log.Count("Game Over: "), 1);
  // The offer's count was stopped: the game ends once only.
  game.RunSeconds(7);
  // Still one after seven more seconds: a count left running would have ended the game a second
  // time.
  EXPECT_EQ(log.Count("Game Over: "), 1);
  ASSERT_TRUE(Popups().gameOverPopup.activeSelf());

  Back();
  EXPECT_FALSE(Popups().gameOverPopup.activeSelf());
  EXPECT_TRUE(Popups().canvasMain.activeSelf());
  game.RunSeconds(0.5);
  // Leaving for the menu also clears the blocks of the finished game; this is checked half a
  // second after the press.
  EXPECT_TRUE(controller().BlocksInGame.empty());
  EXPECT_FALSE(QuitPopup().activeSelf());
}

// On the phone the key still sends the app to the background, from a game as from the menu.
TEST_F(BackKeyTest, OnThePhoneItSendsTheAppToTheBackgroundInsteadOfPausing) {
  // Undoes the constructor's desktop setting before the first press.
  device().backKeyQuitsApp = false;
  // A cast to a reference throws if the bridge is some other type, so the test fails here instead
  // of reading a null pointer.
  auto& phone = dynamic_cast<AndroidDevice&>(game.headless().engine().javaBridge());
  Back();
  game.StartGame();
  Back();
  const std::vector<std::string> calls = phone.CallLog();
  // One call for the press on the menu and one for the press in the game.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "currentActivity.moveTaskToBack(true)"), 2);
  EXPECT_FALSE(Popups().pausePopup.activeSelf());
  EXPECT_FALSE(QuitPopup().activeSelf());
  EXPECT_FALSE(game.headless().QuitRequested());
}

}  // namespace
