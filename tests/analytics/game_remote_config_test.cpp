/*
 * Reads switches and numbers through GameRemoteConfig while a simulated server supplies, withholds
 * or fails to deliver values. The records in the settings are the centre of it: they answer reads
 * from the outset, and fetched values are written into them once FirebaseRemoteConfig has
 * activated them. Server values and faults are therefore arranged before Start, and the tests that
 * need fetched data run the app until RemoteActive() holds. The failure table checks that reads
 * stay on the records when that point is never reached.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "analytics/firebase_remote_config.h"
#include "analytics/game_remote_config.h"
#include "platform/sdk/firebase/app_sdk.h"
#include "tests/ads/sim_app.h"

namespace {

using Velmora::FirebaseRemoteConfig;
using Velmora::GameRemoteConfig;

// Returns a reference to the settings' own record, so writing through it changes what the next
// read answers. Names must match exactly in case, and an unknown name is appended with an empty
// text instead of failing.
Velmora::RemoteConfig& Record(SimApp& app, const std::string& name) {
  for (Velmora::RemoteConfig& record : app.settings->remoteConfigs) {
    if (record.configName == name) return record;
  }
  app.settings->remoteConfigs.emplace_back(name, std::string(), true);
  return app.settings->remoteConfigs.back();
}

// The instance is tested first because it does not exist when the back-end never started, as in
// several failure cases.
bool RemoteActive() { return FirebaseRemoteConfig::_instance && FirebaseRemoteConfig::_instance->_isAsyncData; }

TEST(RemoteConfig, AnswersTheSettingsRecordsUntilTheFetchedValuesAreActive) {
  SimApp app;
  // One key has a settings record, the other has none.
  app.services.remoteConfig().SetServerValues({{"ad_offerwall_show", "false"}, {"ad_unknown_switch", "true"}});
  // Before Start the record already answers: true, against the caller's default of false.
  EXPECT_TRUE(GameRemoteConfig::GetBoolean("ad_offerwall_show", false, false));
  EXPECT_TRUE(app.log.Contains("[GameRemoteConfig] (GET) ad_offerwall_show = True"));
  app.Start();
  ASSERT_TRUE(app.RunUntil(RemoteActive, 10));

  // The caller's default is true here, so false can come only from the fetched value.
  EXPECT_FALSE(GameRemoteConfig::GetBoolean("ad_offerwall_show", true, false));
  EXPECT_EQ(Record(app, "ad_offerwall_show").configValue, "false");
  // The server says true, yet the caller's default comes back: a fetched key without a settings
  // record is not picked up.
  EXPECT_FALSE(GameRemoteConfig::GetBoolean("ad_unknown_switch", false, false));
  EXPECT_TRUE(app.log.Contains("[RemoteConfig] (Firebase) : "));
  EXPECT_TRUE(app.log.Contains("KEY - ad_offerwall_show VALUE - "));
  EXPECT_TRUE(app.log.Contains("[FirebaseRemoteConfig]Remote data loaded and ready for use. Last fetch time "));
  // Comparing the whole list also shows that there was exactly one fetch.
  EXPECT_EQ(app.services.remoteConfig().FetchCacheExpirations(), std::vector<std::uint64_t>{60});
  // The settings' records are handed to the SDK as its defaults, in text form.
  EXPECT_EQ(app.services.remoteConfig().Defaults().at("ad_banner_show"), "True");
}

TEST(RemoteConfig, ForceIgnoresTheSettingsRecord) {
  SimApp app;
  // The record holds "True", as the last check shows, so false here means that it was passed over
  // for the caller's default.
  EXPECT_FALSE(GameRemoteConfig::GetBoolean("ad_banner_show", false, true));
  EXPECT_EQ(GameRemoteConfig::GetString("ad_banner_show", "fallback", true), "fallback");
  EXPECT_EQ(GameRemoteConfig::GetString("ad_banner_show", "fallback", false), "True");
}

TEST(RemoteConfig, ReadsRecordTextsAsTheirKinds) {
  SimApp app;
  Record(app, "ad_banner_show").configValue = "yes";
  Record(app, "ad_interstitial_show").configValue = "fAlSe";
  app.settings->remoteConfigs.emplace_back("interstitial_gap", 45.5, true);
  // A record whose text does not fit the kind still counts as found: "yes" reads as false although
  // the caller's default is true, and below it reads as 0 and not 7.
  EXPECT_FALSE(GameRemoteConfig::GetBoolean("ad_banner_show", true, false));
  EXPECT_FALSE(GameRemoteConfig::GetBoolean("ad_interstitial_show", true, false));
  EXPECT_DOUBLE_EQ(GameRemoteConfig::GetDouble("interstitial_gap", 0, false), 45.5);
  EXPECT_TRUE(app.log.Contains("[GameRemoteConfig] (GET) interstitial_gap = 45.5"));
  EXPECT_DOUBLE_EQ(GameRemoteConfig::GetDouble("ad_banner_show", 7, false), 0);
}

// Lookup and sync treat case differently: "AD_BANNER_SHOW" finds the record "ad_banner_show", but
// a server value under that spelling leaves the record at "True".
TEST(RemoteConfig, FindsDefaultsIgnoringCaseButSyncsOnlyExactKeys) {
  SimApp app;
  ASSERT_TRUE(GameRemoteConfig::GetDefaultRemoteConfig("AD_BANNER_SHOW").has_value());
  EXPECT_EQ(GameRemoteConfig::GetDefaultRemoteConfig("AD_BANNER_SHOW")->configName, "ad_banner_show");
  EXPECT_FALSE(GameRemoteConfig::GetDefaultRemoteConfig("ad_missing").has_value());
  app.services.remoteConfig().SetServerValues({{"AD_BANNER_SHOW", "false"}});
  app.Start();
  ASSERT_TRUE(app.RunUntil(RemoteActive, 10));
  EXPECT_EQ(Record(app, "ad_banner_show").configValue, "True");
}

// Every way for remote configuration to fail leaves the reads on the settings' defaults.
struct FailureCase {
  const char* label;
  // Runs before Start, so the fault is in place when initialization meets it.
  std::function<void(SimApp&)> arrange;
  const char* logged;
  // Can be true without a back-end: with remote config switched off the facade still initializes,
  // but no FirebaseRemoteConfig instance is made.
  bool facadeInitialized;
  // True for the fetch failures, which happen only after the instance exists.
  bool backEndStarted;
};

class RemoteConfigFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(RemoteConfigFailure, FallsBackToTheDefaults) {
  const FailureCase& c = GetParam();
  SimApp app;
  app.services.remoteConfig().SetServerValues({{"ad_offerwall_show", "false"}});
  c.arrange(app);
  app.Start();
  // Must outlast the thirty-second limit on the Firebase check, or the case that never settles
  // would not have logged its timeout yet.
  app.headless.RunSeconds(40);
  EXPECT_TRUE(app.log.Contains(c.logged)) << c.label;
  EXPECT_EQ(GameRemoteConfig::IsInitialized(), c.facadeInitialized) << c.label;
  EXPECT_EQ(static_cast<bool>(FirebaseRemoteConfig::_instance), c.backEndStarted) << c.label;
  EXPECT_FALSE(RemoteActive()) << c.label;
  // The server offers false and the caller's default is false, so true can come only from the
  // settings' record.
  EXPECT_TRUE(GameRemoteConfig::GetBoolean("ad_offerwall_show", false, false)) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RemoteConfigFailure,
    ::testing::Values(
        FailureCase{"firebase unusable",
                    [](SimApp& app) {
                      app.services.firebaseApp().SetDependencyStatus(firebase::DependencyStatus::UnavailableMissing);
                    },
                    "[GameRemoteConfig] Initialize Failure (Firebase not ready)", false, false},
        FailureCase{"firebase analytics off", [](SimApp& app) { app.settings->enableFirebaseAnalytics = false; },
                    "[GameRemoteConfig] Initialize Failure (Firebase not ready)", false, false},
        FailureCase{"check never settles", [](SimApp& app) { app.services.firebaseApp().SetCheckDuration(100); },
                    "The operation has timed out.", false, false},
        FailureCase{"fetch error",
                    [](SimApp& app) { app.services.remoteConfig().SetFetchOutcome(SimFetchOutcome::Error); },
                    "[FirebaseRemoteConfig] Error : ", true, true},
        FailureCase{"fetch throttled",
                    [](SimApp& app) { app.services.remoteConfig().SetFetchOutcome(SimFetchOutcome::Throttled); },
                    "[FirebaseRemoteConfig]FetchComplete was unsuccessful\nLastFetchStatus: Failure", true, true},
        FailureCase{"remote config off", [](SimApp& app) { app.settings->enableFirebaseRemoteConfig = false; },
                    "[GameRemoteConfig] Initialize...", true, false}),
    [](const ::testing::TestParamInfo<FailureCase>& entry) {
      // GoogleTest does not accept spaces in a test name, so "fetch error" becomes "fetch_error".
      // Labels must stay distinct after this replacement.
      std::string name = entry.param.label;
      // The cast matters because isalnum is undefined for negative char values.
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

}  // namespace
