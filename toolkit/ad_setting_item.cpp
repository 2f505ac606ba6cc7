/*
 * Chooses the set of unit ids an ad item uses and reads single ids out of it, with a fixed text
 * standing in when the item has no sets.
 */
#include "toolkit/ad_setting_item.h"

namespace Velmora {

namespace {

constexpr char kNoUnitID[] = "unexpected_platform";

// The member pointer names the id to read. A set whose id is blank yields that blank string, not
// the fallback.
std::string UnitIDOf(const AdSettingItem& item, std::string AdSettingUnitIDs::*field) {
  std::optional<AdSettingUnitIDs> ids = item.GetUnitIDs();
  return ids ? (*ids).*field : kNoUnitID;
}

}  // namespace

std::optional<AdSettingUnitIDs> AdSettingItem::GetUnitIDs() const {
  if (unitIDs.empty()) return std::nullopt;
  if (unitIDs.size() > 3 && enableMultiUnitIDPolling) return unitIDs[3];
  return unitIDs.front();
}

std::string AdSettingItem::GetBannerUnitID() const { return UnitIDOf(*this, &AdSettingUnitIDs::bannerUnitID); }

std::string AdSettingItem::GetInterstitialUnitID() const {
  return UnitIDOf(*this, &AdSettingUnitIDs::interstitialUnitID);
}

std::string AdSettingItem::GetRewardedVideoUnitID() const {
  return UnitIDOf(*this, &AdSettingUnitIDs::rewardedvideoUnitID);
}

std::string AdSettingItem::GetOfferwallUnitID() const { return UnitIDOf(*this, &AdSettingUnitIDs::offerwallUnitID); }

}  // namespace Velmora
