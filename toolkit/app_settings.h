#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "toolkit/ad_setting_group.h"
#include "toolkit/adjust_info.h"
#include "toolkit/ads_mediation.h"
#include "toolkit/platform.h"
#include "toolkit/remote_config.h"

namespace Velmora {

// The toolkit's settings asset "AppSettings": target store, screen and permission behaviour, analytics
// back-ends, remote-configuration defaults and the ad set-up per store and network. A field the asset does not
// list keeps the default below. Keys and tokens are configuration: they come from the asset, and the
// environment variables SHIFTSTACK_MEDIATION_TOKEN, SHIFTSTACK_ADJUST_TOKEN and SHIFTSTACK_APPSFLYER_DEV_KEY
// override them when set. They are never logged.
class AppSettings {
 public:
  // As created in code: every default, the records built with the default tokens (empty until configured).
  AppSettings();

  // The asset through the engine's settings loader, read once per engine and then handed back from memory
  // (changes made to it in memory stay). None when the asset is missing or malformed.
  static std::shared_ptr<AppSettings> LoadAsset();
  // The settings of an asset's JSON. A field of the wrong kind makes the asset malformed: an error line
  // (naming the field, never a value) and none.
  static std::shared_ptr<AppSettings> FromJson(const nlohmann::json& asset);

  // The ad settings of the build's store: position 0 for PREINSTALLED, 3 for THIRDAPPSTORE, 1 otherwise.
  // Throws std::out_of_range when the asset holds too few groups.
  AdSettingGroup& GetCurrentAdSettingGroup();

  Platform currentPlatform = Platform::GOOGLEPLAY;
  int targetFrameRate = 60;
  bool screenNeverSleep = true;
  bool disableEngineAnalytics = true;
  bool enableDynamicPermission = true;
  std::vector<std::string> dynamicPermissions{"android.permission.VIBRATE"};
  std::vector<std::string> urlAppStoreList{"", "", "", ""};
  std::string urlPrivacyPolicy;
  std::string urlTermsOfService;
  bool enableFirebaseAnalytics = true;
  bool enableAppsFlyerAnalytics = false;
  bool enableAdjustAnalytics = true;
  bool enableFacebookAnalytics = true;
  bool enableFirebaseMessage = false;
  Platform selectAdjustPlatform = Platform::GOOGLEPLAY;
  std::vector<AdjustInfo> adjustInfos;
  bool enableFirebaseRemoteConfig = true;
  std::vector<RemoteConfig> remoteConfigs;
  bool enableInAppAds = true;
  float InitializeAdsChanceTime = 60.0f;
  AdsMediation currentMediation = AdsMediation::IRONSOURCE;
  std::vector<AdSettingGroup> adSettingGroup;
  bool enableInAppPurchaseService = false;
  bool enableInAppPurchaseShop = true;

  // Configuration the records built in code take their tokens from, and the attribution SDK's key.
  std::string defaultMediationToken;
  std::string defaultAdjustToken;
  std::string appsFlyerDevKey;
};

}  // namespace Velmora
