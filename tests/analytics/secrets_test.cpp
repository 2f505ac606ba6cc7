#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "ads/ad_manager.h"
#include "analytics/apps_flyer_analytics.h"
#include "platform/device/device.h"
#include "platform/scene/engine.h"
#include "tests/ads/sim_app.h"
#include "tests/kit/temp_dir.h"

namespace {

// Made-up values in the shapes of the real ones; only their absence from every output is checked.
const std::string kMediationToken = "Zq7Wm2Xc9Lp4Rt8Vb1Nk6Hs3Jd5Gf0Ay";
const std::string kAdjustToken = "q8w2e6r4t1y9";
const std::string kAppsFlyerDevKey = "Kx3Vn7Bq1Wz5Mr9Tp2Ls6D";

class SecretEnvironment {
 public:
  SecretEnvironment() {
    setenv("SHIFTSTACK_MEDIATION_TOKEN", kMediationToken.c_str(), 1);
    setenv("SHIFTSTACK_ADJUST_TOKEN", kAdjustToken.c_str(), 1);
    setenv("SHIFTSTACK_APPSFLYER_DEV_KEY", kAppsFlyerDevKey.c_str(), 1);
  }
  ~SecretEnvironment() {
    unsetenv("SHIFTSTACK_MEDIATION_TOKEN");
    unsetenv("SHIFTSTACK_ADJUST_TOKEN");
    unsetenv("SHIFTSTACK_APPSFLYER_DEV_KEY");
  }
};

// Counts without printing: a failure must not put the secret into the test output either.
int CountContaining(const std::vector<std::string>& texts, const std::string& secret) {
  int count = 0;
  for (const std::string& text : texts) count += text.find(secret) != std::string::npos ? 1 : 0;
  return count;
}

// Everything a run wrote: log lines, analytics events with their parameters, the attribution SDK's log.
std::vector<std::string> Outputs(SimApp& app) {
  std::vector<std::string> outputs = app.log.Texts();
  for (const SimLoggedEvent& event : app.services.analytics().Events()) {
    outputs.push_back(event.name);
    for (const auto& parameter : event.parameters) {
      outputs.push_back(parameter.name);
      if (const auto* text = std::get_if<std::string>(&parameter.value)) outputs.push_back(*text);
    }
  }
  for (const SimAFLogLine& line : app.services.appsFlyer().LogLines()) outputs.push_back(line.text);
  return outputs;
}

TEST(Secrets, AFullStartUpWritesNoKeyOrTokenToTheLogOrTheAnalytics) {
  SecretEnvironment environment;
  SimApp app;
  app.settings->enableAppsFlyerAnalytics = true;
  app.Start();
  app.headless.RunSeconds(65);
  ASSERT_TRUE(Velmora::AdManager::IsRewardedVideoReady());
  Velmora::AdManager::ShowRewardedVideo("SecondChance", [](bool) {});
  app.headless.RunSeconds(3);
  Velmora::AdManager::lastADTime = Engine::Current().device().LocalNowSeconds() - 60;
  Velmora::AdManager::ShowInterstitial("RestartGame", -1);
  app.headless.RunSeconds(3);

  // The secrets did reach the places that use them.
  EXPECT_TRUE(app.settings->GetCurrentAdSettingGroup().list.at(1).mediationToken == kMediationToken);
  EXPECT_TRUE(app.settings->adjustInfos.at(1).token == kAdjustToken);
  EXPECT_TRUE(app.services.appsFlyer().WasInitializedWithDevKey(kAppsFlyerDevKey));
  EXPECT_TRUE(Velmora::AppsFlyerAnalytics::IsInitialized());

  const std::vector<std::string> outputs = Outputs(app);
  ASSERT_GT(outputs.size(), 100u);
  EXPECT_EQ(CountContaining(outputs, kMediationToken), 0);
  EXPECT_EQ(CountContaining(outputs, kAdjustToken), 0);
  EXPECT_EQ(CountContaining(outputs, kAppsFlyerDevKey), 0);
}

// The error paths: a settings asset that is malformed, holds a number no type can hold or one out of its
// field's range, or is missing; ads that fail; no network. The secrets sit in the asset as well as in the
// environment, so an error line quoting the asset would show them.
TEST(Secrets, NoErrorPathWritesAKeyOrToken) {
  struct Case {
    const char* name;
    const char* sign;                  // a log line of the path
    std::optional<std::string> asset;  // none: no settings asset at all
    std::function<void(SimApp&)> before = [](SimApp&) {};
  };
  const std::string secrets = "\"defaultMediationToken\": \"" + kMediationToken + "\", \"defaultAdjustToken\": \"" +
                              kAdjustToken + "\", \"appsFlyerDevKey\": \"" + kAppsFlyerDevKey + "\"";
  std::ifstream shippedFile(SHIFTSTACK_SOURCE_DIR "/assets/AppSettings.json");
  const std::string shipped{std::istreambuf_iterator<char>(shippedFile), std::istreambuf_iterator<char>()};
  const Case cases[] = {
      {"malformed", "not valid JSON", "{" + secrets + ", \"targetFrameRate\": 60,,}"},
      {"overflowing", "not valid JSON", "{" + secrets + ", \"targetFrameRate\": 1e400}"},
      {"out of range", "targetFrameRate is not", "{" + secrets + ", \"targetFrameRate\": 18446744073709551615}"},
      {"missing", "not found", std::nullopt},
      {"failing ads", "could not be shown", shipped,
       [](SimApp& app) {
         for (SimAdFormat format : {SimAdFormat::Banner, SimAdFormat::Interstitial, SimAdFormat::AppOpen}) {
           app.services.ads().SetFill(format, false);
         }
         app.services.ads().SetNextShowOutcome(SimAdFormat::Rewarded, SimShowOutcome::FailToShow);
       }},
      {"no network", "could not be reached", shipped,
       [](SimApp& app) {
         app.headless.engine().device().reachability = NetworkReachability::NotReachable;
         app.services.ads().SetNetworkReachable(false);
       }},
  };
  SecretEnvironment environment;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    TempDir assets;
    if (test.asset) std::ofstream(assets.path() / "AppSettings.json") << *test.asset;
    SimApp app(SimDelivery::Deterministic, assets.path());
    test.before(app);
    app.Start();
    app.headless.RunSeconds(65);
    if (app.settings) {
      Velmora::AdManager::ShowRewardedVideo("SecondChance", [](bool) {});
      app.headless.RunSeconds(3);
    }
    const std::vector<std::string> outputs = Outputs(app);
    ASSERT_FALSE(outputs.empty());
    EXPECT_TRUE(app.log.Contains(test.sign)) << "the path was taken";
    EXPECT_EQ(CountContaining(outputs, kMediationToken), 0);
    EXPECT_EQ(CountContaining(outputs, kAdjustToken), 0);
    EXPECT_EQ(CountContaining(outputs, kAppsFlyerDevKey), 0);
  }
}

}  // namespace
