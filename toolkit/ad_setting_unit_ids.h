#pragma once

#include <string>

#include "toolkit/ad_setting_unit_priority.h"

namespace Velmora {

// One set of ad unit ids of a mediation network.
struct AdSettingUnitIDs {
  AdSettingUnitPriority priority = AdSettingUnitPriority::None;
  std::string bannerUnitID;
  std::string interstitialUnitID;
  std::string rewardedvideoUnitID;
  std::string offerwallUnitID;
};

}  // namespace Velmora
