/*
 * Drives AdmobManager through a whole simulated app and checks what reaches the simulated ads SDK,
 * the log and analytics. Each test first changes the settings or the simulated SDK, then calls
 * StartWithAds, because device ids, unit ids and first loads are taken up during that start. After
 * it the tests inspect the recorded loads, request more ads or show one.
 */
#include "ads/admob_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "ads/ad_manager.h"
#include "platform/core/md5.h"
#include "tests/ads/sim_app.h"

namespace {

using Velmora::AdManager;
using Velmora::AdmobManager;

// Returns a reference into the app's live settings, so edits made before the start are what the
// manager sees. at() throws if the settings asset has no second entry.
Velmora::AdSettingItem& GoogleItem(SimApp& app) { return app.settings->GetCurrentAdSettingGroup().list.at(1); }

TEST(AdmobManagerStart, SendsTrimmedHashedUpperCaseTestDeviceIds) {
  SimApp app;
  const std::string longId = "0123456789abcdef0123456789abcdef";
  // One id has spaces around it and 16 characters, the other has 32. The first is expected trimmed
  // and hashed, the second only in upper case.
  GoogleItem(app).testDeviceIDs = {"  3f1c9a0e5b7d2468 ", longId};
  app.StartWithAds();
  const std::string hashed = Md5Hex("3f1c9a0e5b7d2468", true);
  const std::vector<std::string> expected{hashed, "0123456789ABCDEF0123456789ABCDEF"};
  EXPECT_EQ(app.services.ads().GetRequestConfiguration().testDeviceIds, expected);
  EXPECT_TRUE(
      app.log.Contains("[ManagerAds] (GoogleAdmob): Test devices: " + hashed + ",0123456789ABCDEF0123456789ABCDEF"));
  EXPECT_TRUE(app.log.Contains("AdmobManager Initialize..."));
  EXPECT_TRUE(app.log.Contains("[ManagerAds] (GoogleAdmob): (SdkInitializationCompletedEvent) "));
}

TEST(AdmobManagerStart, LoadsEveryFormatWithItsUnitIdAfterTheSdkStart) {
  SimApp app;
  app.StartWithAds();
  const Velmora::AdSettingUnitIDs& ids = GoogleItem(app).unitIDs.at(0);
  std::vector<SimAdLoad> loads = app.services.ads().Loads();
  // Fatal on a mismatch, as the indexing below would run past the end of a shorter list.
  ASSERT_EQ(loads.size(), 4u);
  EXPECT_EQ(loads[0].format, SimAdFormat::Banner);
  EXPECT_EQ(loads[0].adUnitId, ids.bannerUnitID);
  EXPECT_EQ(loads[1].adUnitId, ids.interstitialUnitID);
  EXPECT_EQ(loads[2].adUnitId, ids.rewardedvideoUnitID);
  EXPECT_EQ(loads[3].adUnitId, ids.offerwallUnitID);
  EXPECT_TRUE(app.log.Contains("Load InterstitialAd: UnitID " + ids.interstitialUnitID));
  ASSERT_EQ(app.services.ads().BannerPlacements().size(), 1u);
  const SimBannerPlacement placement = app.services.ads().BannerPlacements().front();
  EXPECT_EQ(placement.size, gma::AdSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(gma::AdSize::FullWidth));
  EXPECT_EQ(placement.position, gma::AdPosition::Bottom);
}

TEST(AdmobManagerRequests, StartNothingWhileAShowableAdIsHeld) {
  SimApp app;
  app.StartWithAds();
  // The count is taken after the start, so only loads caused by the three requests could change
  // it. Each returns 1 and starts none.
  const std::size_t loads = app.services.ads().Loads().size();
  EXPECT_EQ(AdmobManager::RequestInterstitial(), 1);
  EXPECT_EQ(AdmobManager::RequestRewardedVideo(), 1);
  EXPECT_EQ(AdmobManager::RequestOfferwall(), 1);
  EXPECT_EQ(app.services.ads().Loads().size(), loads);
}

TEST(AdmobManagerRequests, WithoutUnitIdsPassUnexpectedPlatformAndReportTheFailure) {
  SimApp app;
  GoogleItem(app).unitIDs.clear();
  // With no interstitial to fill, the wait in StartWithAds can't be met. It runs out its 30
  // seconds of game time and the test goes on from there.
  app.services.ads().SetFill(SimAdFormat::Interstitial, false);
  app.StartWithAds();
  EXPECT_TRUE(app.log.Contains("Load InterstitialAd: UnitID unexpected_platform"));
  EXPECT_TRUE(app.log.Contains("[ManagerAds] (GoogleAdmob): (InterstitialOnAdLoadFailed) error: No fill."));
  EXPECT_EQ(app.TextParameter("load_interstitial_fail", "error"), "No fill.");
  EXPECT_EQ(app.TextParameter("load_interstitial_fail", "netstat"), "INTERNET");
}

TEST(AdmobManagerPaid, ABannerWithoutResponseDetailsReportsRevenueWithoutASource) {
  SimApp app;
  app.services.ads().SetResponseInfo(SimAdFormat::Banner, std::nullopt);
  app.StartWithAds();
  std::vector<SimLoggedEvent> revenue = app.Events("iaa_revenue");
  ASSERT_EQ(revenue.size(), 1u);
  EXPECT_EQ(app.TextParameter("iaa_revenue", "ad_type"), "banner");
  // TextParameter gives "" for a missing parameter as well as for an empty one, so this shows that
  // ad_network was sent at all.
  ASSERT_NE(revenue.front().Find("ad_network"), nullptr);
  EXPECT_EQ(app.TextParameter("iaa_revenue", "ad_network"), "");
  EXPECT_TRUE(app.log.Contains("[ManagerAds] (GoogleAdmob): (OnBannerAdPaidEvent) "));
}

TEST(AdmobManagerReward, AnEmptyTypeIsReportedAsRewardWithTheTruncatedAmount) {
  SimApp app;
  app.services.ads().SetReward({"", 2.9});
  app.StartWithAds();
  int granted = 0;
  // Counts only calls with true, so the check for 1 catches a reward granted twice as well as one
  // never granted.
  AdManager::ShowRewardedVideo("SecondChance", [&granted](bool rewarded) { granted += rewarded ? 1 : 0; });
  app.headless.RunSeconds(3);
  EXPECT_EQ(granted, 1);
  // The log keeps the raw reward: the empty type leaves two spaces before the amount, and 2.9 is
  // not truncated here.
  EXPECT_TRUE(app.log.Contains("[ManagerAds] (GoogleAdmob): (RewardedVideoAdRewardedEvent)  reward:  x2.9"));
  std::vector<SimLoggedEvent> rewards = app.Events("rewardedvideo_reward");
  ASSERT_EQ(rewards.size(), 1u);
  ASSERT_NE(rewards.front().Find("reward"), nullptr);
  // std::get throws unless the value is a 64-bit integer, so this checks the type as well as 2.9
  // becoming 2.
  EXPECT_EQ(std::get<std::int64_t>(rewards.front().Find("reward")->value), 2);
  EXPECT_EQ(app.TextParameter("rewardedvideo_reward", "scene"), "SecondChance");
}

}  // namespace
