#include "app/ad_overlay.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/headless_app.h"
#include "game/playing_controller.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/gui/button.h"
#include "platform/gui/ui_layout.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/scene.h"
#include "platform/storage/prefs_store.h"
#include "tests/kit/test_services.h"
#include "ui/popup_controller.h"

namespace {

Vec2 CentreOf(const UIRect& rect) { return {rect.x + rect.width / 2, rect.y + rect.height / 2}; }

bool Shows(const std::vector<DrawItem>& items, const std::string& text) {
  for (const DrawItem& item : items) {
    if (item.text == text) return true;
  }
  return false;
}

bool Overlap(const UIRect& a, const UIRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// An overlay on a 540x960 window over the simulated network, and a rewarded ad shown on it.
class AdPageTest : public ::testing::Test {
 protected:
  AdPageTest() {
    Device& device = headless.engine().device();
    device.screenWidth = 540;
    device.screenHeight = 960;
    ads.SetLoadDelay(0);
    ads.SetShowDuration(3);
  }

  // Shows a rewarded ad and draws its page once, as the window would.
  void ShowPage() {
    ads.LoadRewardedAd("unit", {}, [&](std::shared_ptr<gma::RewardedAd> loaded, const auto&) { ad = loaded; });
    headless.Step(3);
    ASSERT_TRUE(ad);
    ad->SetFullScreenContentCallbacks({{}, {}, {}, [&] { ++closed; }, {}});
    ad->Show([&](const gma::Reward&) { paid = true; });
    headless.Step(3);
    ASSERT_TRUE(overlay.Shown());
    overlay.AddItems(items, headless.engine().device());
  }
  Vec2 Close() const { return CentreOf(AdOverlay::CloseButton(540, 960)); }

  HeadlessEngine headless{TestServices()};
  SimulatedMobileAds ads{SimDelivery::Deterministic};
  AdOverlay overlay{ads, headless.engine().clock()};
  std::shared_ptr<gma::RewardedAd> ad;
  std::vector<DrawItem> items;
  int closed = 0;
  bool paid = false;
};

// A rewarded ad's page stays until its close button is pressed, and pays only when closed after the
// countdown; presses elsewhere on the page do nothing.
TEST_F(AdPageTest, RewardedPagePaysOnlyWhenClosedAfterItsCountdown) {
  for (const double closeAfter : {1.0, 3.5}) {
    SCOPED_TRACE("closed after " + std::to_string(closeAfter) + " s");
    paid = false;
    closed = 0;
    items.clear();
    ShowPage();
    EXPECT_TRUE(Shows(items, "Test ad"));
    EXPECT_TRUE(Shows(items, "3"));

    headless.RunSeconds(closeAfter);
    EXPECT_TRUE(overlay.TakePress({270, 480}));
    EXPECT_TRUE(overlay.TakeRelease({270, 480}));
    EXPECT_TRUE(overlay.Shown());
    EXPECT_TRUE(overlay.TakePress(Close()));
    EXPECT_FALSE(overlay.Shown());
    headless.Step(3);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(paid, closeAfter > 3);
    headless.RunSeconds(1);
  }
}

// What reaches the game around a close: the press that closes the page, its release and the second press
// of a double-click (with its release) are the page's; a press that starts after the ad has gone is the
// game's, and so is the release of a press the game had before the page came.
TEST_F(AdPageTest, PressesAroundTheCloseStayWithThePage) {
  ShowPage();
  struct Event {
    const char* what;
    double after;  // seconds after the last event
    bool press;    // a press, else a release
    bool taken;
  };
  const Event events[] = {
      {"the press that closes", 0, true, true},
      {"its release", 0.1, false, true},
      {"the second press of a double-click", 0.15, true, true},
      {"its release", 0.1, false, true},
      {"a new press, after the ad has gone", 0.5, true, false},
      {"its release", 0.1, false, false},
  };
  for (const Event& event : events) {
    headless.AdvanceRealTime(event.after);
    const bool taken = event.press ? overlay.TakePress(Close()) : overlay.TakeRelease(Close());
    EXPECT_EQ(taken, event.taken) << event.what;
  }
  headless.Step(3);
  EXPECT_EQ(closed, 1);
}

TEST_F(AdPageTest, ReleaseOfAPressMadeBeforeThePageCameIsTheGames) {
  EXPECT_FALSE(overlay.TakePress({100, 100}));
  ShowPage();
  EXPECT_FALSE(overlay.TakeRelease({100, 100}));
  EXPECT_TRUE(overlay.Shown());
}

// The back key closes the page as its close button would (a rewarded one unpaid before its countdown);
// a second one right after is the page's too, and later ones are the game's again.
TEST_F(AdPageTest, BackKeyClosesThePageAsItsButtonWould) {
  EXPECT_FALSE(overlay.TakeBack()) << "no page: the game's";
  ShowPage();
  headless.RunSeconds(1);
  EXPECT_TRUE(overlay.TakeBack());
  EXPECT_FALSE(overlay.Shown());
  EXPECT_TRUE(overlay.TakeBack()) << "a second press of the key right after";
  EXPECT_TRUE(overlay.TakePress({270, 480})) << "a press right after";
  headless.Step(3);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(paid);
  headless.AdvanceRealTime(AdOverlay::kDoubleClickSeconds);
  EXPECT_FALSE(overlay.TakeBack());
}

TEST_F(AdPageTest, NothingIsDrawnWithoutAShowOrAVisibleBanner) {
  overlay.AddItems(items, headless.engine().device());
  EXPECT_FALSE(overlay.Shown());
  EXPECT_TRUE(items.empty());
}

// Wherever a full-screen ad comes (the menu, a game, a popup), a press that misses its close button must
// not land on a control of the game under it either: no button, shown or not, lies under the close button,
// on the menu and in a game, on a phone's, a tablet's and the window's shapes.
TEST(AdCloseButtonTest, NoGameControlLiesUnderIt) {
  struct Shape {
    int width;
    int height;
  };
  for (const Shape& shape : {Shape{1080, 2340}, Shape{1080, 1920}, Shape{1536, 2048}, Shape{540, 960}}) {
    const std::string name = std::to_string(shape.width) + "x" + std::to_string(shape.height);
    SCOPED_TRACE(name);
    Log::SetStderrEnabled(false);
    HeadlessApp app(TestAssetRoot());
    app.engine().prefs().SetInt("Tutorial", 1);
    Device& device = app.engine().device();
    device.screenWidth = shape.width;
    device.screenHeight = shape.height;
    device.safeArea = {0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
    app.Start();
    const UIRect close = AdOverlay::CloseButton(shape.width, shape.height);
    const auto check = [&](const char* screen) {
      int buttons = 0;
      app.engine().scene().ForEachComponent([&](SceneComponent& component) {
        auto* button = dynamic_cast<Button*>(&component);
        if (!button) return;
        const std::optional<UIRect> rect = ui_layout::ScreenRect(button->gameObject(), shape.width, shape.height);
        if (!rect) return;
        ++buttons;
        EXPECT_FALSE(Overlap(*rect, close)) << button->gameObject().name() << " on " << screen;
      });
      EXPECT_GE(buttons, 20) << "the menu's, the game's and every popup's controls, on " << screen;
    };
    app.headless().Step();
    check("the menu");
    PopupController::instance->OnEventStart();
    app.headless().RunSeconds(3);
    ASSERT_EQ(PlayingController::instance->currentGameState, GameState::PLAY);
    check("a game");
    Log::SetStderrEnabled(true);
  }
}

}  // namespace
