/*
 * Checks how the settings object is built from code defaults, a JSON asset and environment
 * variables. An asset overrides just the fields it lists, and the environment overrides the tokens
 * from either source. A malformed asset gives one logged error and a null result, never a
 * half-filled object, and no value from it may reach the log. Tests either hand JSON to FromJson
 * directly or write an asset into a temporary folder and load it through AppUtils, which keeps the
 * loaded object in memory.
 */
#include "toolkit/app_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/headless/headless_engine.h"
#include "tests/kit/scoped_env.h"
#include "tests/kit/temp_dir.h"
#include "tests/kit/test_services.h"
#include "toolkit/app_utils.h"

namespace Velmora {
namespace {

using nlohmann::json;

// The defaults of a new asset, checked field by field.
void ExpectDefaults(const AppSettings& s) {
  // Used for both a plain constructed object and one read from an empty asset, so the two ways of
  // building cannot drift apart. A changed default in the settings class has to be changed here
  // too.
  EXPECT_EQ(s.currentPlatform, Platform::GOOGLEPLAY);
  EXPECT_EQ(s.targetFrameRate, 60);
  EXPECT_TRUE(s.screenNeverSleep);
  EXPECT_TRUE(s.disableEngineAnalytics);
  EXPECT_TRUE(s.enableDynamicPermission);
  EXPECT_EQ(s.dynamicPermissions, std::vector<std::string>{"android.permission.VIBRATE"});
  EXPECT_EQ(s.urlAppStoreList, (std::vector<std::string>{"", "", "", ""}));
  EXPECT_EQ(s.urlPrivacyPolicy, "");
  EXPECT_EQ(s.urlTermsOfService, "");
  EXPECT_TRUE(s.enableFirebaseAnalytics);
  EXPECT_FALSE(s.enableAppsFlyerAnalytics);
  EXPECT_TRUE(s.enableAdjustAnalytics);
  EXPECT_TRUE(s.enableFacebookAnalytics);
  EXPECT_FALSE(s.enableFirebaseMessage);
  EXPECT_EQ(s.selectAdjustPlatform, Platform::GOOGLEPLAY);
  EXPECT_TRUE(s.enableFirebaseRemoteConfig);
  EXPECT_TRUE(s.enableInAppAds);
  EXPECT_EQ(s.InitializeAdsChanceTime, 60.0f);
  EXPECT_EQ(s.currentMediation, AdsMediation::IRONSOURCE);
  EXPECT_FALSE(s.enableInAppPurchaseService);
  EXPECT_TRUE(s.enableInAppPurchaseShop);

  ASSERT_EQ(s.remoteConfigs.size(), 6u);
  const char* names[] = {"ad_banner_show",        "ad_interstitial_show",
                         "ad_rewardedvideo_show", "ad_rewardedvideo_complement",
                         "ad_offerwall_show",     "ad_offerwall_complement"};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(s.remoteConfigs[i].configName, names[i]);
    EXPECT_EQ(s.remoteConfigs[i].configType, "boolean");
    EXPECT_EQ(s.remoteConfigs[i].configValue, "True");
    EXPECT_TRUE(s.remoteConfigs[i].predefine);
  }

  ASSERT_EQ(s.adjustInfos.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    // Position and enum value go together in the built lists: entry 0 is platform 0, up to entry
    // 3. The ad groups and the mediations inside them follow the same rule.
    EXPECT_EQ(s.adjustInfos[i].platform, static_cast<Platform>(i));
    ASSERT_EQ(s.adjustInfos[i].adjustEvents.size(), 8u);
    EXPECT_EQ(s.adjustInfos[i].adjustEvents.front().eventName, "load_banner");
    EXPECT_EQ(s.adjustInfos[i].adjustEvents.back().eventName, "iaa_revenue");
    EXPECT_EQ(s.adjustInfos[i].adjustEvents.back().eventToken, "");
  }

  ASSERT_EQ(s.adSettingGroup.size(), 4u);
  for (std::size_t g = 0; g < 4; ++g) {
    EXPECT_EQ(s.adSettingGroup[g].platform, static_cast<Platform>(g));
    ASSERT_EQ(s.adSettingGroup[g].list.size(), 3u);
    for (std::size_t m = 0; m < 3; ++m) {
      const AdSettingItem& item = s.adSettingGroup[g].list[m];
      EXPECT_EQ(item.mediation, static_cast<AdsMediation>(m));
      // Compared inside EXPECT_TRUE because a failing EXPECT_EQ would print both operands, and
      // with them the token.
      EXPECT_TRUE(item.mediationToken == s.defaultMediationToken);
      EXPECT_EQ(item.placementID, "588");
      EXPECT_FALSE(item.enableBanner);
      EXPECT_TRUE(item.enableInterstitial);
      EXPECT_TRUE(item.enableRewardedvideo);
      EXPECT_FALSE(item.enableRewardedvideoComplement);
      EXPECT_FALSE(item.enableOfferwall);
      EXPECT_FALSE(item.enableOfferwallComplement);
      EXPECT_FALSE(item.enableMultiUnitIDPolling);
      EXPECT_TRUE(item.unitIDs.empty());
      EXPECT_EQ(item.protectionValue, 6);
      EXPECT_EQ(item.adsFrequency, 3);
      EXPECT_EQ(item.adsCoolDownTime, 30.0f);
      ASSERT_EQ(item.testDeviceIDs.size(), 1u);
      // Checks only the form, sixteen lower-case hexadecimal digits, and not the ID itself.
      EXPECT_EQ(item.testDeviceIDs[0].find_first_not_of("0123456789abcdef"), std::string::npos);
      EXPECT_EQ(item.testDeviceIDs[0].size(), 16u);
    }
  }
}

class AppSettingsTest : public ::testing::Test {
 protected:
  // Makes `text` the engine's settings asset.
  void UseAsset(const std::string& text) { std::ofstream(dir.path() / "AppSettings.json") << text; }

  // These tests need the three variables unset, as a token from the developer's own environment
  // would replace the default or asset token they expect.
  ScopedEnv mediationToken{"SHIFTSTACK_MEDIATION_TOKEN", std::nullopt};
  ScopedEnv adjustToken{"SHIFTSTACK_ADJUST_TOKEN", std::nullopt};
  ScopedEnv devKey{"SHIFTSTACK_APPSFLYER_DEV_KEY", std::nullopt};
  TempDir dir;
  CapturedLog log;
  // Uses the temporary folder as its asset root. The folder is declared earlier, so it exists
  // before the engine and is removed after it.
  HeadlessEngine headless{TestServices(dir.path())};
};

TEST_F(AppSettingsTest, CreatedInCodeOrFromAnEmptyAssetEveryFieldHasItsDefault) {
  {
    SCOPED_TRACE("created in code");
    ExpectDefaults(AppSettings());
  }
  SCOPED_TRACE("empty asset");
  std::shared_ptr<AppSettings> fromAsset = AppSettings::FromJson(json::object());
  ASSERT_TRUE(fromAsset);
  ExpectDefaults(*fromAsset);
}

TEST_F(AppSettingsTest, FieldsTheAssetDoesNotListKeepTheirDefaults) {
  // Mixes both spellings of an enum, by name for the mediation and by number for the Adjust
  // platform, where 2 is APPSTORE.
  std::shared_ptr<AppSettings> settings = AppSettings::FromJson(json::parse(R"({
    "targetFrameRate": 30,
    "currentMediation": "GOOGLEADMOB",
    "selectAdjustPlatform": 2,
    "adSettingGroup": [{"list": [{"enableBanner": true, "unitIDs": [{"bannerUnitID": "banner-1"}]}]}]
  })"));
  ASSERT_TRUE(settings);
  EXPECT_EQ(settings->targetFrameRate, 30);
  EXPECT_EQ(settings->currentMediation, AdsMediation::GOOGLEADMOB);
  EXPECT_EQ(settings->selectAdjustPlatform, Platform::APPSTORE);
  EXPECT_EQ(settings->InitializeAdsChanceTime, 60.0f);
  EXPECT_EQ(settings->remoteConfigs.size(), 6u) << "not listed: built in code";
  EXPECT_EQ(settings->adjustInfos.size(), 4u);
  // A listed array replaces the built one instead of being merged into it, so one authored group
  // leaves one group and not four.
  ASSERT_EQ(settings->adSettingGroup.size(), 1u) << "listed: taken as authored";
  const AdSettingGroup& group = settings->adSettingGroup[0];
  // The group names no platform and gets the type's own default. Fields missing at any depth are
  // filled this way, down to the priority of a unit entry.
  EXPECT_EQ(group.platform, Platform::PREINSTALLED);
  ASSERT_EQ(group.list.size(), 1u);
  EXPECT_EQ(group.list[0].mediation, AdsMediation::IRONSOURCE);
  EXPECT_TRUE(group.list[0].enableBanner);
  EXPECT_TRUE(group.list[0].enableInterstitial);
  EXPECT_EQ(group.list[0].placementID, "588");
  ASSERT_EQ(group.list[0].unitIDs.size(), 1u);
  EXPECT_EQ(group.list[0].unitIDs[0].bannerUnitID, "banner-1");
  EXPECT_EQ(group.list[0].unitIDs[0].priority, AdSettingUnitPriority::None);
}

TEST_F(AppSettingsTest, MalformedAssetIsAnErrorNamingTheFieldAndCountsAsMissing) {
  struct Case {
    const char* asset;
    const char* field;
  };
  // Besides wrong types, the cases cover values just past a range. Platforms run from 0 to 3, so 4
  // is refused. 18446744073709551615 is the largest unsigned 64-bit number and would turn into -1
  // if simply narrowed to int; -2147483649 is one below the smallest 32-bit int. 1e300 and -1e39
  // fit a double but not a float, whose limit is about 3.4e38.
  const Case cases[] = {
      {R"([1, 2])", "the asset"},
      {R"({"targetFrameRate": "sixty"})", "targetFrameRate"},
      {R"({"targetFrameRate": 60.5})", "targetFrameRate"},
      {R"({"currentMediation": "UNITYADS"})", "currentMediation"},
      {R"({"currentPlatform": 4})", "currentPlatform"},
      {R"({"dynamicPermissions": "android.permission.VIBRATE"})", "dynamicPermissions"},
      {R"({"adSettingGroup": [{"list": [{}, {"protectionValue": "x"}]}]})",
       "adSettingGroup[0].list[1].protectionValue"},
      {R"({"defaultMediationToken": 12345678})", "defaultMediationToken"},
      {R"({"targetFrameRate": 18446744073709551615})", "targetFrameRate"},
      {R"({"targetFrameRate": -2147483649})", "targetFrameRate"},
      {R"({"selectAdjustPlatform": 18446744073709551615})", "selectAdjustPlatform"},
      {R"({"InitializeAdsChanceTime": 1e300})", "InitializeAdsChanceTime"},
      {R"({"adSettingGroup": [{"list": [{"adsCoolDownTime": -1e39}]}]})", "adSettingGroup[0].list[0].adsCoolDownTime"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asset);
    // Each case must give exactly one line, so the line of the case before has to go first.
    log.Clear();
    EXPECT_EQ(AppSettings::FromJson(json::parse(c.asset)), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains(c.field));
  }
  for (const char* value : {"12345678", "18446744073709551615", "1e300", "1e39"}) {
    EXPECT_FALSE(log.Contains(value)) << "values are never logged";
  }
}

TEST_F(AppSettingsTest, AssetThatIsNotJsonIsAnErrorWithoutItsTextAndCountsAsMissing) {
  // The quote after the token is missing, so the string runs on to the quote before
  // targetFrameRate and parsing fails on the bare word behind it. The JSON library's error
  // messages quote the text last read, so passing one on to the log could show part of the asset.
  UseAsset(R"({"defaultMediationToken": "Zq8TOKENFRAGMENT, "targetFrameRate": 60})");
  EXPECT_EQ(AppUtils::AppSettingsInstance(), nullptr);
  EXPECT_EQ(AppUtils::_app_settings, nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  EXPECT_FALSE(log.Contains("Zq8TOKENFRAGMENT"));
}

TEST_F(AppSettingsTest, AssetWithANumberNoTypeCanHoldCountsAsMissingWithoutItsText) {
  // Well-formed JSON, but 1e400 is beyond a double. The library reports that as an out-of-range
  // error and not as a parse error, so the loader has to handle both kinds.
  UseAsset(R"({"defaultMediationToken": "Zq8TOKENFRAGMENT", "targetFrameRate": 1e400})");
  EXPECT_EQ(AppUtils::AppSettingsInstance(), nullptr);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  EXPECT_FALSE(log.Contains("Zq8TOKENFRAGMENT"));
  EXPECT_FALSE(log.Contains("1e400"));
}

TEST_F(AppSettingsTest, TheEnvironmentOverridesEveryTokenAndNothingIsLogged) {
  const std::string asset = R"({
    "defaultMediationToken": "asset-default-mediation",
    "defaultAdjustToken": "asset-adjust",
    "appsFlyerDevKey": "asset-dev-key",
    "adSettingGroup": [{"list": [{"mediationToken": "asset-listed-mediation"}, {}]}]
  })";
  {
    SCOPED_TRACE("asset only");
    std::shared_ptr<AppSettings> settings = AppSettings::FromJson(json::parse(asset));
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->adSettingGroup[0].list[0].mediationToken == "asset-listed-mediation");
    // The second item lists no token and falls back to the asset's own default mediation token,
    // while the first keeps the one it lists. The Adjust entries are not listed at all, and the
    // built ones take the asset's Adjust token.
    EXPECT_TRUE(settings->adSettingGroup[0].list[1].mediationToken == "asset-default-mediation");
    EXPECT_TRUE(settings->adjustInfos[3].token == "asset-adjust");
    EXPECT_TRUE(settings->appsFlyerDevKey == "asset-dev-key");
  }
  // Set only after the block above, which needs the asset's values, and kept until the test ends.
  ScopedEnv mediation("SHIFTSTACK_MEDIATION_TOKEN", "env-mediation");
  ScopedEnv adjust("SHIFTSTACK_ADJUST_TOKEN", "env-adjust");
  ScopedEnv key("SHIFTSTACK_APPSFLYER_DEV_KEY", "env-dev-key");
  // The full asset tries the override on listed items, and the empty one on groups built in code.
  for (const char* text : {asset.c_str(), "{}"}) {
    SCOPED_TRACE(text);
    std::shared_ptr<AppSettings> settings = AppSettings::FromJson(json::parse(text));
    ASSERT_TRUE(settings);
    for (const AdSettingGroup& group : settings->adSettingGroup) {
      for (const AdSettingItem& item : group.list) EXPECT_TRUE(item.mediationToken == "env-mediation");
    }
    for (const AdjustInfo& info : settings->adjustInfos) EXPECT_TRUE(info.token == "env-adjust");
    EXPECT_TRUE(settings->appsFlyerDevKey == "env-dev-key");
  }
  // Every token in this test begins with one of these two prefixes, so two searches cover them
  // all.
  for (const char* secret : {"asset-", "env-"}) EXPECT_FALSE(log.Contains(secret));
}

TEST_F(AppSettingsTest, TheLoadedAssetIsHandedBackFromMemory) {
  UseAsset(R"({"targetFrameRate": 45})");
  std::shared_ptr<AppSettings> first = AppUtils::AppSettingsInstance();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->targetFrameRate, 45);
  // Changes the object in memory but not the asset, so seeing the change below proves that later
  // calls do not read the asset again.
  first->adSettingGroup[1].list[1].enableBanner = true;
  EXPECT_EQ(AppUtils::AppSettingsInstance(), first);
  EXPECT_EQ(AppUtils::_app_settings, first);
  EXPECT_TRUE(AppUtils::AppSettingsInstance()->adSettingGroup[1].list[1].enableBanner);
}

TEST_F(AppSettingsTest, TheShippedAssetSelectsGoogleAdmobWithTheNetworksTestUnits) {
  std::filesystem::copy_file(TestAssetRoot() / "AppSettings.json", dir.path() / "AppSettings.json");
  std::shared_ptr<AppSettings> settings = AppUtils::AppSettingsInstance();
  ASSERT_TRUE(settings);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(settings->currentMediation, AdsMediation::GOOGLEADMOB);
  ASSERT_EQ(settings->adSettingGroup.size(), 4u);
  for (const AdSettingGroup& group : settings->adSettingGroup) EXPECT_EQ(group.list.size(), 3u);
  // GOOGLEADMOB has the value 1 and sits at position 1 of the list; the next check confirms it.
  const AdSettingItem& admob = settings->GetCurrentAdSettingGroup().list[1];
  EXPECT_EQ(admob.mediation, AdsMediation::GOOGLEADMOB);
  ASSERT_FALSE(admob.unitIDs.empty());
  for (const std::string& unit : {admob.unitIDs[0].bannerUnitID, admob.unitIDs[0].interstitialUnitID,
                                  admob.unitIDs[0].rewardedvideoUnitID, admob.unitIDs[0].offerwallUnitID}) {
    // Searching backwards from position 0 can match only at the start, so this is a test for a
    // prefix.
    EXPECT_EQ(unit.rfind("ca-app-pub-3940256099942544/", 0), 0u) << unit;
  }
  EXPECT_EQ(settings->remoteConfigs.size(), 6u);
  EXPECT_EQ(settings->adjustInfos.size(), 4u);
}

TEST(AppSettingsGroupTest, TheCurrentGroupFollowsTheLoadedAssetsPlatform) {
  struct Case {
    const char* platform;
    std::size_t position;
  };
  // The position is not simply the enum value: APPSTORE is 2 but uses the group at position 1, as
  // GOOGLEPLAY does.
  for (const Case& c :
       {Case{"PREINSTALLED", 0}, Case{"GOOGLEPLAY", 1}, Case{"APPSTORE", 1}, Case{"THIRDAPPSTORE", 3}}) {
    SCOPED_TRACE(c.platform);
    TempDir dir;
    // A new engine for each case, because settings once loaded are handed back from memory and the
    // next platform would not be read.
    HeadlessEngine headless{TestServices(dir.path())};
    // The stream is a temporary, closed at the end of this statement, so the asset is complete
    // before it is loaded.
    std::ofstream(dir.path() / "AppSettings.json") << R"({"currentPlatform": ")" << c.platform << R"("})";
    std::shared_ptr<AppSettings> settings = AppUtils::AppSettingsInstance();
    ASSERT_TRUE(settings);
    EXPECT_EQ(&settings->GetCurrentAdSettingGroup(), &settings->adSettingGroup[c.position]);
    // Leaves exactly as many groups as the wanted position, which puts it one past the end. For
    // APPSTORE one group remains and position 1 is gone.
    settings->adSettingGroup.erase(settings->adSettingGroup.begin() + c.position, settings->adSettingGroup.end());
    EXPECT_THROW(settings->GetCurrentAdSettingGroup(), std::out_of_range) << "too few groups";
  }
}

}  // namespace
}  // namespace Velmora
