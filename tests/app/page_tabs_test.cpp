/*
 * Runs the game as one tab and plays the other tab by writing straight into the same preferences
 * store. After such a write a test calls ShowProgressOfOtherTabs and steps one frame, then checks
 * the effect. Most results are read from the page trace, which tells the state, popup, controls,
 * best score and toast; the same trace gives the positions that Tap presses.
 */
#include "app/page_tabs.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/headless_app.h"
#include "app/page_trace.h"
#include "game/game_save.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/device/portrait_frame.h"
#include "platform/storage/prefs_store.h"
#include "tests/kit/test_services.h"

namespace {

// The game as a page's tab runs it, while another tab changes the shared preferences under it.
class PageTabsTest : public ::testing::Test {
 protected:
  PageTabsTest() : app_(TestAssetRoot()) {
    Log::SetStderrEnabled(false);
    // Set before Start, like the screen size, so that the game begins without the lesson.
    prefs().SetInt("Tutorial", 1);
    Device& device = app_.engine().device();
    device.screenWidth = 1080;
    device.screenHeight = 1920;
    device.safeArea = {0, 0, 1080, 1920};
    app_.Start();
    app_.headless().RunSeconds(1);
  }

  PrefsStore& prefs() { return app_.engine().prefs(); }

  // What the player sees now.
  nlohmann::json Now() {
    // Next may give no line; the last trace then still stands, so it is kept between calls.
    if (const std::optional<std::string> line = trace_.Next(PixelFrame{0, 0, 1080, 1920}))
      last_ = nlohmann::json::parse(*line).at("trace");
    return last_;
  }

  void Tap(const std::string& control) {
    const nlohmann::json controls = Now().at("controls");
    ASSERT_TRUE(controls.contains(control)) << controls.dump();
    // The trace counts y from the top and the press from the bottom, so a control at y 1800 is
    // pressed at 120.
    const Vec2 at{controls.at(control)[0].get<float>(), 1920 - controls.at(control)[1].get<float>()};
    app_.headless().PressAtScreen(at);
    app_.headless().ReleaseAtScreen(at);
    // Two seconds let the popup or screen opened by the tap settle before the next trace is read.
    app_.headless().RunSeconds(2);
  }

  HeadlessApp app_;
  PageTrace trace_{nullptr};
  nlohmann::json last_;
};

TEST_F(PageTabsTest, ABestScoreStoredElsewhereShowsInTheGameAndIsKeptByIt) {
  Tap("board_small");
  Tap("start");
  ASSERT_EQ(Now().at("state"), "PLAY");
  const int best = Now().at("best").get<int>();
  // Raised by 100 so that the new value differs from the shown one whatever the start was.
  prefs().SetInt("BestScore8x8", best + 100);
  ShowProgressOfOtherTabs();
  app_.headless().Step();
  EXPECT_EQ(Now().at("best"), best + 100);
  // Lower elsewhere changes nothing: a best score never goes down.
  prefs().SetInt("BestScore8x8", 1);
  ShowProgressOfOtherTabs();
  app_.headless().Step();
  EXPECT_EQ(Now().at("best"), best + 100);
}

TEST_F(PageTabsTest, TheMenuOffersTheSavedGameAsAnotherTabLeftIt) {
  Tap("board_small");
  Tap("start");
  // A copy of the save is kept so that it can be put back after the deletion below.
  const std::string game = prefs().GetString(GameSave::kKey);
  Tap("pause");
  Tap("menu");
  ASSERT_EQ(Now().at("popup"), "menu");
  // Noted now and checked at the end, so that a failure here does not stop the later steps.
  const bool offeredAtFirst = Now().at("controls").contains("continue");
  prefs().DeleteKey(GameSave::kKey);
  ShowProgressOfOtherTabs();
  app_.headless().Step();
  EXPECT_FALSE(Now().at("controls").contains("continue")) << "another tab's game over deleted the save";
  ASSERT_FALSE(game.empty()) << "a started game was not saved";
  prefs().SetString(GameSave::kKey, game);
  ShowProgressOfOtherTabs();
  app_.headless().Step();
  EXPECT_TRUE(Now().at("controls").contains("continue"));
  EXPECT_TRUE(offeredAtFirst);
}

TEST_F(PageTabsTest, TheScreenSwitchStoredElsewhereTakesEffectInPlay) {
  Tap("board_small");
  Tap("start");
  ASSERT_EQ(Now().at("state"), "PLAY");
  // A reference to the live device, so held() gives the present state after each change.
  const ScreenWake& wake = app_.engine().device().screenWake;
  ASSERT_TRUE(wake.held());
  prefs().SetInt("KeepScreenAwake", 0);
  ShowProgressOfOtherTabs();
  app_.headless().Step();
  EXPECT_FALSE(wake.held()) << "switched off in another tab";
  prefs().SetInt("KeepScreenAwake", 1);
  ShowProgressOfOtherTabs();
  app_.headless().Step();
  EXPECT_TRUE(wake.held());
}

TEST_F(PageTabsTest, AGameHeldElsewhereIsSaidOnTheToast) {
  EXPECT_EQ(Now().at("toast"), "");
  SayGameHeldElsewhere();
  app_.headless().Step();
  EXPECT_EQ(Now().at("toast"), "This game goes on in another tab");
  // The message must have gone by itself within five seconds.
  app_.headless().RunSeconds(5);
  EXPECT_EQ(Now().at("toast"), "");
}

}  // namespace
