/*
 * Checks how event properties become Firebase parameters, what is logged for them, and what
 * happens on a send error or before the start. The fixture starts the app and empties the recorded
 * events, so a test sees only what it logs itself. The typing cases run as a parameterized suite
 * on that fixture.
 */
#include "analytics/firebase_analytics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ads/sim_app.h"

namespace {

using namespace std::string_literals;
using firebase::analytics::Parameter;
using Velmora::FirebaseAnalytics;
using Velmora::PropertyMap;

class FirebaseAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app.Start();
    ASSERT_TRUE(app.RunUntil([] { return FirebaseAnalytics::IsInitialized(); }, 5));
    // Drops the events sent during startup, which would break the check for exactly one event.
    app.services.analytics().ClearEvents();
  }
  SimApp app;
};

struct TypingCase {
  const char* label;
  PropertyMap properties;
  std::vector<Parameter> sent;
};

class FirebaseAnalyticsTyping : public FirebaseAnalyticsTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(FirebaseAnalyticsTyping, SendsEachKindAsItsParameter) {
  FirebaseAnalytics::LogEvent("iaa_revenue", GetParam().properties);
  std::vector<SimLoggedEvent> events = app.services.analytics().Events();
  ASSERT_EQ(events.size(), 1u) << GetParam().label;
  EXPECT_EQ(events.front().parameters, GetParam().sent) << GetParam().label;
}

// Parameters are expected in key order, not in the order written in the case. Revenue adds a
// "value" parameter: a positive amount is divided by a million, so 1500 gives 0.0015 and 2000000
// gives 2.0, while -2 is passed on undivided and text that is no number gives 0. The key matches
// with a capital R too. A boolean is sent as text and an empty property as "".
INSTANTIATE_TEST_SUITE_P(
    Kinds, FirebaseAnalyticsTyping,
    ::testing::Values(
        TypingCase{"int, float, text, boolean, none",
                   {{"count", 3}, {"ratio", 0.5f}, {"scene", "Shop"s}, {"enable", false}, {"ad_network", {}}},
                   {Parameter("ad_network", ""), Parameter("count", 3), Parameter("enable", "False"),
                    Parameter("ratio", 0.5), Parameter("scene", "Shop")}},
        TypingCase{
            "revenue in micros", {{"revenue", 1500.0}}, {Parameter("revenue", 1500.0), Parameter("value", 0.0015)}},
        TypingCase{"revenue of 0", {{"revenue", 0.0}}, {Parameter("revenue", 0.0), Parameter("value", 0.0)}},
        TypingCase{"negative revenue", {{"revenue", -2.0}}, {Parameter("revenue", -2.0), Parameter("value", -2.0)}},
        TypingCase{"revenue as an integer, capital first letter",
                   {{"Revenue", 2000000}},
                   {Parameter("Revenue", 2000000), Parameter("value", 2.0)}},
        TypingCase{"revenue text that is no number",
                   {{"revenue", "n/a"s}},
                   {Parameter("revenue", "n/a"), Parameter("value", 0.0)}}));

TEST_F(FirebaseAnalyticsTest, LogsEveryPropertyInOneLine) {
  FirebaseAnalytics::LogEvent("load_interstitial", {{"_internal", true}});
  EXPECT_TRUE(app.log.Contains("Firebase LogEvent load_interstitial KEY-_internal VALUE-True | "));
}

TEST_F(FirebaseAnalyticsTest, ASendErrorIsLoggedAndNotPassedOn) {
  // Set after SetUp has finished, so only the event below meets the error.
  app.services.analytics().SetLogEventError("quota exceeded");
  EXPECT_NO_THROW(FirebaseAnalytics::LogEvent("game_start", {}));
  EXPECT_TRUE(app.log.Contains("Firebase Error: quota exceeded"));
}

TEST_F(FirebaseAnalyticsTest, SetsTheChannelUserProperty) {
  // The property is set during startup and is still there after SetUp has cleared the events.
  EXPECT_EQ(app.services.analytics().UserProperties().at("channel"), "googleplay");
}

TEST(FirebaseAnalyticsBeforeStart, SendsAndLogsNothing) {
  // Start is left out on purpose: the simulated SDK exists, but the wrapper is not initialized and
  // must drop the event without a log line.
  SimApp app;
  FirebaseAnalytics::LogEvent("game_launch", {{"count", 1}});
  EXPECT_TRUE(app.services.analytics().Events().empty());
  EXPECT_FALSE(app.log.Contains("Firebase LogEvent"));
}

}  // namespace
