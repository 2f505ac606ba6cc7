#include "app/ad_overlay.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/device/device.h"
#include "platform/headless/headless_engine.h"
#include "tests/kit/test_services.h"

namespace {

Vec2 CentreOf(const UIRect& rect) { return {rect.x + rect.width / 2, rect.y + rect.height / 2}; }

bool Shows(const std::vector<DrawItem>& items, const std::string& text) {
  for (const DrawItem& item : items) {
    if (item.text == text) return true;
  }
  return false;
}

// A rewarded ad's page stays until its close button is pressed, and pays only when closed after the
// countdown; presses elsewhere on the page do nothing.
TEST(AdOverlayTest, RewardedPagePaysOnlyWhenClosedAfterItsCountdown) {
  struct Case {
    double closeAfter;
    bool paid;
  };
  for (const Case& c : {Case{1, false}, Case{3.5, true}}) {
    SCOPED_TRACE("closed after " + std::to_string(c.closeAfter) + " s");
    HeadlessEngine headless{TestServices()};
    Device& device = headless.engine().device();
    device.screenWidth = 540;
    device.screenHeight = 960;
    SimulatedMobileAds ads(SimDelivery::Deterministic);
    ads.SetLoadDelay(0);
    ads.SetShowDuration(3);
    AdOverlay overlay(ads, headless.engine().clock());
    std::shared_ptr<gma::RewardedAd> ad;
    ads.LoadRewardedAd("unit", {}, [&](std::shared_ptr<gma::RewardedAd> loaded, const auto&) { ad = loaded; });
    headless.Step(3);
    ASSERT_TRUE(ad);
    bool closed = false;
    bool paid = false;
    ad->SetFullScreenContentCallbacks({{}, {}, {}, [&] { closed = true; }, {}});
    ad->Show([&](const gma::Reward&) { paid = true; });
    headless.Step(3);
    ASSERT_TRUE(overlay.Covers());
    std::vector<DrawItem> items;
    overlay.AddItems(items, device);
    EXPECT_TRUE(Shows(items, "Test ad"));
    EXPECT_TRUE(Shows(items, "3"));

    headless.RunSeconds(c.closeAfter);
    overlay.Press({270, 480});
    EXPECT_TRUE(overlay.Covers());
    overlay.Press(CentreOf(AdOverlay::CloseButton(540, 960)));
    EXPECT_FALSE(overlay.Covers());
    headless.Step(3);
    EXPECT_TRUE(closed);
    EXPECT_EQ(paid, c.paid);
  }
}

TEST(AdOverlayTest, NothingIsDrawnWithoutAShowOrAVisibleBanner) {
  HeadlessEngine headless{TestServices()};
  Device& device = headless.engine().device();
  device.screenWidth = 540;
  device.screenHeight = 960;
  SimulatedMobileAds ads(SimDelivery::Deterministic);
  AdOverlay overlay(ads, headless.engine().clock());
  std::vector<DrawItem> items;
  overlay.AddItems(items, device);
  EXPECT_FALSE(overlay.Covers());
  EXPECT_TRUE(items.empty());
}

}  // namespace
