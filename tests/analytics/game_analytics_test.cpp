#include "analytics/game_analytics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/firebase_analytics.h"
#include "platform/sdk/firebase/app_sdk.h"
#include "tests/ads/sim_app.h"
#include "toolkit/timeout_error.h"

namespace {

using namespace std::string_literals;
using firebase::analytics::Parameter;
using Velmora::GameAnalytics;

class GameAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.Start();
    ASSERT_TRUE(app.RunUntil([] { return Velmora::FirebaseAnalytics::IsInitialized(); }, 5));
    app.services.analytics().ClearEvents();
  }
  std::vector<Parameter> Sent() {
    std::vector<SimLoggedEvent> events = app.services.analytics().Events();
    return events.empty() ? std::vector<Parameter>{} : events.back().parameters;
  }
  SimApp app;
};

struct PairsCase {
  const char* label;
  bool internal;
  GameAnalytics::Args args;
  std::vector<Parameter> sent;
};

class GameAnalyticsPairs : public GameAnalyticsTest, public ::testing::WithParamInterface<PairsCase> {};

TEST_P(GameAnalyticsPairs, BecomeTheEventsProperties) {
  const PairsCase& c = GetParam();
  if (c.internal) {
    GameAnalytics::OnEvent("load_interstitial", c.args);
  } else {
    GameAnalytics::OnCustomEvent("ReqShowInterstitial", c.args);
  }
  ASSERT_EQ(app.services.analytics().Events().size(), 1u) << c.label;
  EXPECT_EQ(Sent(), c.sent) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Lists, GameAnalyticsPairs,
                         ::testing::Values(PairsCase{"internal, empty", true, {}, {Parameter("_internal", "True")}},
                                           PairsCase{"custom, empty", false, {}, {}},
                                           PairsCase{"custom pairs",
                                                     false,
                                                     {"scene"s, "RestartGame"s, "enable"s, true},
                                                     {Parameter("enable", "True"), Parameter("scene", "RestartGame")}},
                                           PairsCase{"a number key is skipped",
                                                     false,
                                                     {7, "lost"s, "scene"s, "RestartGame"s},
                                                     {Parameter("scene", "RestartGame")}},
                                           PairsCase{"odd list", false, {"scene"s, "RestartGame"s, "enable"s}, {}}));

TEST_F(GameAnalyticsTest, AnEventWithoutPropertiesUsesTheCallWithoutParameters) {
  GameAnalytics::OnCustomEvent("BannerClicked", {});
  ASSERT_EQ(app.services.analytics().Events().size(), 1u);
  EXPECT_FALSE(app.services.analytics().Events().front().withParameters);
}

TEST_F(GameAnalyticsTest, OnEventExMarksTheCallersOwnMap) {
  Velmora::PropertyMap properties{{"scene", "RestartGame"s}};
  GameAnalytics::OnEventEx("interstitial_show", properties);
  EXPECT_EQ(properties.at("_internal"), Velmora::PropertyValue(true));
  EXPECT_EQ(Sent(), (std::vector<Parameter>{Parameter("_internal", "True"), Parameter("scene", "RestartGame")}));
}

TEST(GameAnalyticsSwitchedOff, SendsNothingAndFirebaseIsNeverReady) {
  SimApp app;
  app.settings->enableFirebaseAnalytics = false;
  app.Start();
  app.headless.RunSeconds(3);
  Task<bool> ready = GameAnalytics::HasFirebaseReady();
  ASSERT_TRUE(ready.IsDone());
  EXPECT_FALSE(ready.Result());
  GameAnalytics::OnCustomEvent("game_start", {});
  EXPECT_TRUE(app.services.analytics().Events().empty());
  EXPECT_FALSE(Velmora::FirebaseAnalytics::IsInitialized());
}

TEST(GameAnalyticsFirebaseCheck, AnUnusableFirebaseIsLoggedAndNotReady) {
  SimApp app;
  app.services.firebaseApp().SetDependencyStatus(firebase::DependencyStatus::UnavailableUpdateRequired);
  app.Start();
  app.headless.RunSeconds(3);
  EXPECT_TRUE(app.log.Contains("Could not resolve all Firebase dependencies: UnavailableUpdateRequired"));
  Task<bool> ready = GameAnalytics::HasFirebaseReady();
  ASSERT_TRUE(ready.IsDone());
  EXPECT_FALSE(ready.Result());
  EXPECT_FALSE(Velmora::FirebaseAnalytics::IsInitialized());
}

TEST(GameAnalyticsFirebaseCheck, ACheckThatDoesNotSettleTimesOutAfterThirtySeconds) {
  SimApp app;
  app.services.firebaseApp().SetCheckDuration(100);
  app.Start();
  app.headless.RunSeconds(2);
  Task<bool> ready = GameAnalytics::HasFirebaseReady();
  app.headless.RunSeconds(29);
  EXPECT_FALSE(ready.IsDone());
  app.headless.RunSeconds(2);
  ASSERT_TRUE(ready.IsFaulted());
  EXPECT_THROW(ready.Result(), Velmora::TimeoutError);
}

}  // namespace
