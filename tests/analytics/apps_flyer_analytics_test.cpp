/*
 * Checks that the AppsFlyer wrapper starts only when the settings enable it, and that each SDK
 * callback is logged under its own label. Settings are changed before Start, then frames are run
 * until the wrapper reports itself initialized.
 */
#include "analytics/apps_flyer_analytics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ads/sim_app.h"

namespace {

using Velmora::AppsFlyerAnalytics;

TEST(AppsFlyerAnalytics, StartsWithTheDevKeyWhenEnabledAndLabelsItsCallbacks) {
  SimApp app;
  app.settings->enableAppsFlyerAnalytics = true;
  app.settings->appsFlyerDevKey = "a1B2c3D4e5F6g7H8i9J0kL";
  app.Start();
  ASSERT_TRUE(app.RunUntil([] { return AppsFlyerAnalytics::IsInitialized(); }, 5));
  SimulatedAppsFlyer& sdk = app.services.appsFlyer();
  EXPECT_TRUE(sdk.WasInitializedWithDevKey("a1B2c3D4e5F6g7H8i9J0kL"));
  EXPECT_TRUE(sdk.IsStarted());
  EXPECT_TRUE(app.log.Contains("[AppsFlyerAnalytics] AppsFlyer version: 6.15.2, 6.15.3"));

  sdk.TriggerConversionDataFail("timeout");
  sdk.TriggerAppOpenAttribution("{\"link\":\"x\"}");
  sdk.TriggerAppOpenAttributionFailure("denied");
  // Runs frames so the triggered callbacks are delivered before the log lines are read.
  app.headless.RunSeconds(3);
  std::vector<std::string> labels;
  for (const SimAFLogLine& line : sdk.LogLines()) labels.push_back(line.methodName);
  // The first label has no trigger above; it comes from the start itself. The other three follow
  // the order of the triggers.
  EXPECT_EQ(labels, (std::vector<std::string>{"didReceiveConversionData", "didReceiveConversionDataWithError",
                                              "onAppOpenAttribution", "onAppOpenAttributionFailure"}));
}

TEST(AppsFlyerAnalytics, IsNotStartedWhenSwitchedOff) {
  SimApp app;
  app.Start();
  // Waits before checking, so that a late start would be noticed too.
  app.headless.RunSeconds(3);
  EXPECT_FALSE(AppsFlyerAnalytics::IsInitialized());
  EXPECT_FALSE(app.services.appsFlyer().IsInitialized());
}

}  // namespace
