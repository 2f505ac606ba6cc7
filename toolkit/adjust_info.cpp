/*
 * Fills a platform's Adjust record at construction, so settings that give no event list still
 * carry the fixed names, in this order.
 */
#include "toolkit/adjust_info.h"

#include <utility>

namespace Velmora {

AdjustInfo::AdjustInfo(Platform _platform, std::string _token) : platform(_platform), token(std::move(_token)) {
  for (const char* name : {"load_banner", "banner_click", "interstitial_show", "interstitial_click",
                           "rewardedvideo_show", "rewardedvideo_click", "iap_success", "iaa_revenue"}) {
    adjustEvents.emplace_back(name, "");
  }
}

}  // namespace Velmora
