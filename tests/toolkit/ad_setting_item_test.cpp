/*
 * Checks which entry of an ad item's unit ID list the four ID getters read. Each case fills the
 * list with entries tagged set0, set1 and so on, sets the polling switch, and compares every
 * getter with one expected tag, so a getter that read another entry or another field would fail.
 */
#include "toolkit/ad_setting_item.h"

#include <gtest/gtest.h>

#include <string>

namespace Velmora {
namespace {

AdSettingUnitIDs Ids(const std::string& tag) {
  AdSettingUnitIDs ids;
  ids.bannerUnitID = tag + "-banner";
  ids.interstitialUnitID = tag + "-interstitial";
  ids.rewardedvideoUnitID = tag + "-rewarded";
  ids.offerwallUnitID = tag + "-offerwall";
  return ids;
}

struct UnitIdsCase {
  int entries;
  bool polling;
  std::string used;
};

class AdSettingItemUnitIds : public ::testing::TestWithParam<UnitIdsCase> {};

TEST_P(AdSettingItemUnitIds, PickTheEntryThePollingRuleSelects) {
  AdSettingItem item(AdsMediation::GOOGLEADMOB, "");
  item.enableMultiUnitIDPolling = GetParam().polling;
  for (int i = 0; i < GetParam().entries; ++i) item.unitIDs.push_back(Ids("set" + std::to_string(i)));
  const std::string& used = GetParam().used;
  EXPECT_EQ(item.GetUnitIDs().has_value(), GetParam().entries > 0);
  EXPECT_EQ(item.GetBannerUnitID(), used.empty() ? "unexpected_platform" : used + "-banner");
  EXPECT_EQ(item.GetInterstitialUnitID(), used.empty() ? "unexpected_platform" : used + "-interstitial");
  EXPECT_EQ(item.GetRewardedVideoUnitID(), used.empty() ? "unexpected_platform" : used + "-rewarded");
  EXPECT_EQ(item.GetOfferwallUnitID(), used.empty() ? "unexpected_platform" : used + "-offerwall");
}

// With polling on, four entries give the fourth but three give the first. An empty tag means no
// entry, where the getters return a fixed text instead.
INSTANTIATE_TEST_SUITE_P(Entries, AdSettingItemUnitIds,
                         ::testing::Values(UnitIdsCase{4, true, "set3"}, UnitIdsCase{4, false, "set0"},
                                           UnitIdsCase{3, true, "set0"}, UnitIdsCase{0, true, ""}));

}  // namespace
}  // namespace Velmora
