/*
 * Checks when the screen is kept awake: during play, but not on the menu, while paused, after the
 * end, with the switch off or with the screen hidden. Tests act through PopupController,
 * DeviceSwitches and ScreenWake, then ask Held(). The told list records what the device was told,
 * in order.
 */
#include "ui/screen_awake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/playing_controller.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/scene/engine.h"
#include "tests/kit/game_fixture.h"
#include "ui/device_switch.h"
#include "ui/popup_controller.h"

namespace {

// The authored game on a device whose screen lock records what it is told.
class ScreenAwakeTest : public ::testing::Test {
 protected:
  ScreenAwakeTest() {
    // Set in the constructor body, when the game member and with it the current engine already
    // exist.
    Engine::Current().device().screenWake = ScreenWake([this](bool awake) { told.push_back(awake); });
  }
  bool Held() {
    // A frame runs before the answer is read, so that a change made just before has been taken up.
    game.Step();
    return Engine::Current().device().screenWake.held();
  }
  ScreenWake& wake() { return Engine::Current().device().screenWake; }

  CapturedLog log;
  GameFixture game;
  std::vector<bool> told;
};

TEST_F(ScreenAwakeTest, HeldInPlayAndLetGoOnPauseAndOnTheMenu) {
  EXPECT_FALSE(Held()) << "on the menu";
  PopupController::instance->OnEventStart();
  EXPECT_TRUE(Held()) << "from the start of a game, its opening rows included";
  ASSERT_TRUE(game.RunUntilPlay());
  EXPECT_TRUE(Held());
  PopupController::instance->OnEventPause(true);
  EXPECT_FALSE(Held()) << "paused";
  PopupController::instance->OnEventPause(false);
  EXPECT_TRUE(Held()) << "resumed";
  PopupController::instance->OnEventMainMenu();
  EXPECT_FALSE(Held()) << "back on the menu";
  // Seven checks but four entries: the device is told only when the state changes. The first false
  // on the menu and the repeated true in play add nothing.
  EXPECT_EQ(told, (std::vector<bool>{true, false, true, false}));
}

TEST_F(ScreenAwakeTest, LetGoWhenTheGameIsOverAndTakenByTheNextGame) {
  game.StartGame();
  EXPECT_TRUE(Held());
  PopupController::instance->OnEventGameEnd();
  EXPECT_FALSE(Held()) << "over";
  game.RunSeconds(3);
  EXPECT_FALSE(Held()) << "under the game-over screen";
  PopupController::instance->OnEventRestart();
  ASSERT_TRUE(game.RunUntilPlay());
  EXPECT_TRUE(Held()) << "the next game";
}

TEST_F(ScreenAwakeTest, TheSwitchAndTheHiddenScreenEachLetItGo) {
  game.StartGame();
  ASSERT_TRUE(Held());
  DeviceSwitches::Set(DeviceSwitch::KeepScreenAwake, false);
  EXPECT_FALSE(Held()) << "switched off";
  DeviceSwitches::Set(DeviceSwitch::KeepScreenAwake, true);
  EXPECT_TRUE(Held()) << "switched on again";
  // Here the game goes on and the switch stays on; hiding the screen is enough to let go, and
  // showing it takes the hold again without a new game.
  wake().SetShown(false);
  EXPECT_FALSE(Held()) << "a hidden screen, the game still in play";
  wake().SetShown(true);
  EXPECT_TRUE(Held()) << "taken again as the screen shows";
  EXPECT_EQ(told, (std::vector<bool>{true, false, true, false, true}));
}

}  // namespace
