/*
 * Checks the simulated AppsFlyer SDK: its start sequence, its conversion callbacks and its log.
 * The expected order is InitSDK with a key and callbacks, then StartSDK, after which answers
 * arrive one second later as the headless engine steps. The fixture turns each callback into a
 * line of text in received, so a test can compare content and order at once.
 */
#include "platform/sim/simulated_apps_flyer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/headless/headless_engine.h"
#include "tests/kit/test_services.h"

namespace {

// A made-up key of the real key's shape, only for this test.
constexpr char kDevKey[] = "Zx8Kq2Lm4Np6Rs8Tv0Wy2A";

class SimulatedAppsFlyerTest : public ::testing::Test {
 protected:
  // The four entries fill the callback struct by position, so the labels must keep its order. Each
  // call appends its label, a space and the text, such as "fail timeout".
  appsflyer::ConversionCallbacks Callbacks() {
    auto note = [this](const char* label) {
      return [this, label](const std::string& text) { received.push_back(std::string(label) + " " + text); };
    };
    return {note("success"), note("fail"), note("open"), note("open-fail")};
  }

  HeadlessEngine headless{TestServices()};
  SimulatedAppsFlyer appsFlyer{SimDelivery::Deterministic};
  std::vector<std::string> received;
};

TEST_F(SimulatedAppsFlyerTest, ConversionCallbacksReachTheReceiverOnlyAfterTheStart) {
  // Switches off the conversion answer that a start gives by itself, so only the triggered ones
  // can show up in received.
  appsFlyer.SetConversionDataOnStart(std::nullopt);
  appsFlyer.InitSDK(kDevKey, "", Callbacks());
  // Triggered before StartSDK, so it must be lost rather than held back; the final list has no
  // "early".
  appsFlyer.TriggerConversionDataSuccess("early");
  appsFlyer.StartSDK();
  appsFlyer.TriggerConversionDataSuccess("{\"af_status\":\"Non-organic\"}");
  appsFlyer.TriggerConversionDataFail("timeout");
  appsFlyer.TriggerAppOpenAttribution("{\"link\":\"x\"}");
  appsFlyer.TriggerAppOpenAttributionFailure("no link");
  // The delay is 60 frames: nothing may arrive in the first 59, and all four answers arrive in
  // order by the next.
  headless.Step(59);
  EXPECT_TRUE(received.empty()) << "the service answers after its delay";
  headless.Step(1);
  EXPECT_EQ(received, (std::vector<std::string>{"success {\"af_status\":\"Non-organic\"}", "fail timeout",
                                                "open {\"link\":\"x\"}", "open-fail no link"}));
}

TEST_F(SimulatedAppsFlyerTest, TheStartReportsAnOrganicInstallByDefault) {
  // This start must not be remembered either: after the proper sequence exactly one answer is
  // expected.
  appsFlyer.StartSDK();
  EXPECT_FALSE(appsFlyer.IsStarted()) << "a start before the initialisation is ignored";
  appsFlyer.InitSDK(kDevKey, "", Callbacks());
  appsFlyer.StartSDK();
  headless.RunSeconds(1);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], R"(success {"af_status":"Organic","is_first_launch":true})");
}

TEST_F(SimulatedAppsFlyerTest, TheDevKeyIsKeptButNeverWrittenOutEvenInDebugMode) {
  CapturedLog log;
  appsFlyer.SetIsDebug(true);
  appsFlyer.InitSDK(kDevKey, "", Callbacks());
  appsFlyer.StartSDK();
  appsFlyer.AFLog("didReceiveConversionData", "organic");
  headless.RunSeconds(1);
  // The key can be checked only by offering a candidate, so a test never needs to read it back.
  EXPECT_TRUE(appsFlyer.WasInitializedWithDevKey(kDevKey));
  EXPECT_FALSE(appsFlyer.WasInitializedWithDevKey("another"));
  EXPECT_TRUE(log.Contains("AppsFlyer: didReceiveConversionData: organic"));
  // Covers what was logged by initialisation, start and AFLog with debug mode on, when the
  // simulator writes the most.
  EXPECT_FALSE(log.Contains(kDevKey));
  ASSERT_EQ(appsFlyer.LogLines().size(), 1u);
  EXPECT_EQ(appsFlyer.LogLines()[0].methodName, "didReceiveConversionData");
}

TEST_F(SimulatedAppsFlyerTest, ItsOwnLogStaysQuietOutsideDebugModeAndVersionsAreReported) {
  CapturedLog log;
  appsFlyer.AFLog("onAppOpenAttribution", "data");
  EXPECT_EQ(log.Count("AppsFlyer"), 0);
  // The line is kept for inspection even though debug mode is off; the flag governs only what
  // reaches the log.
  EXPECT_EQ(appsFlyer.LogLines().size(), 1u);
  appsFlyer.SetVersions("6.1.0", "6.1.1");
  EXPECT_EQ(appsFlyer.GetSdkVersion(), "6.1.0");
  EXPECT_EQ(appsFlyer.GetPluginVersion(), "6.1.1");
}

}  // namespace
