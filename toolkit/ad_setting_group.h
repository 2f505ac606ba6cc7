#pragma once

#include <vector>

#include "toolkit/ad_setting_item.h"
#include "toolkit/platform.h"

namespace Velmora {

// The ad settings items of one store platform, one per mediation network.
struct AdSettingGroup {
  explicit AdSettingGroup(Platform _platform) : platform(_platform) {}

  Platform platform;
  std::vector<AdSettingItem> list;
};

}  // namespace Velmora
