#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/ad_setting_unit_ids.h"
#include "toolkit/ads_mediation.h"

namespace Velmora {

// The ad settings of one mediation network: switches, pacing numbers and unit ids.
struct AdSettingItem {
  AdSettingItem(AdsMediation _mediation, std::string _mediationtoken)
      : mediation(_mediation), mediationToken(std::move(_mediationtoken)) {}

  // None without unit ids; the fourth set when there are more than three and polling is on; else the first.
  std::optional<AdSettingUnitIDs> GetUnitIDs() const;
  // The matching id of GetUnitIDs(), or "unexpected_platform" without one.
  std::string GetBannerUnitID() const;
  std::string GetInterstitialUnitID() const;
  std::string GetRewardedVideoUnitID() const;
  std::string GetOfferwallUnitID() const;

  AdsMediation mediation;
  // Configuration, never logged.
  std::string mediationToken;
  std::string placementID = "588";
  bool enableBanner = false;
  bool enableInterstitial = true;
  bool enableRewardedvideo = true;
  bool enableRewardedvideoComplement = false;
  bool enableOfferwall = false;
  bool enableOfferwallComplement = false;
  bool enableMultiUnitIDPolling = false;
  std::vector<AdSettingUnitIDs> unitIDs;
  std::int32_t protectionValue = 6;
  std::int32_t adsFrequency = 3;
  float adsCoolDownTime = 30;
  std::vector<std::string> testDeviceIDs{"3f1c9a0e5b7d2468"};
};

}  // namespace Velmora
