#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "ads/ad_manager.h"
#include "analytics/apps_flyer_analytics.h"
#include "platform/device/device.h"
#include "platform/scene/engine.h"
#include "tests/ads/sim_app.h"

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

  std::vector<std::string> outputs = app.log.Texts();
  for (const SimLoggedEvent& event : app.services.analytics().Events()) {
    outputs.push_back(event.name);
    for (const auto& parameter : event.parameters) {
      outputs.push_back(parameter.name);
      if (const auto* text = std::get_if<std::string>(&parameter.value)) outputs.push_back(*text);
    }
  }
  for (const SimAFLogLine& line : app.services.appsFlyer().LogLines()) outputs.push_back(line.text);
  ASSERT_GT(outputs.size(), 100u);
  EXPECT_EQ(CountContaining(outputs, kMediationToken), 0);
  EXPECT_EQ(CountContaining(outputs, kAdjustToken), 0);
  EXPECT_EQ(CountContaining(outputs, kAppsFlyerDevKey), 0);
}

}  // namespace
