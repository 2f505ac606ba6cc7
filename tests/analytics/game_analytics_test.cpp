/*
 * Sends events through GameAnalytics inside a simulated app and compares what reaches the
 * simulated Firebase service with what is expected. The fixture starts the app, waits until
 * FirebaseAnalytics reports itself initialized and clears what start-up logged, so the first event
 * a test sees is its own. The remaining tests build their own SimApp, because they act before the
 * back-end is up, change a setting or the service before Start, or install an observer.
 */
#include "analytics/game_analytics.h"

#include <gtest/gtest.h>

#include <stdexcept>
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
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test here runs against a
    // back-end that did not start.
    ASSERT_TRUE(app.RunUntil([] { return Velmora::FirebaseAnalytics::IsInitialized(); }, 5));
    // Start-up logs events of its own; left in place, they would break the checks for exactly one
    // event.
    app.services.analytics().ClearEvents();
  }
  // Looks at the last event only. An empty result means either no event or one without parameters,
  // so the pairs test checks the event count first.
  std::vector<Parameter> Sent() {
    std::vector<SimLoggedEvent> events = app.services.analytics().Events();
    return events.empty() ? std::vector<Parameter>{} : events.back().parameters;
  }
  SimApp app;
};

struct PairsCase {
  const char* label;
  // True sends through OnEvent, which adds the "_internal" property; false sends through
  // OnCustomEvent, which adds nothing.
  bool internal;
  // A flat list that alternates key and value.
  GameAnalytics::Args args;
  // Compared as a vector, so order counts: "scene", "enable" goes in and "enable", "scene" is
  // expected out.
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
  // Holds for the malformed lists too: bad arguments cost an event its properties, not the event
  // itself.
  ASSERT_EQ(app.services.analytics().Events().size(), 1u) << c.label;
  EXPECT_EQ(Sent(), c.sent) << c.label;
}

// The number key 7 drops out together with its value "lost", while the pair after it survives. The
// odd list of three loses everything, even its complete pair "scene", "RestartGame". Booleans
// arrive as the text "True".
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
  // Sent() could not tell the two SDK calls apart, since it is empty for both; this flag can.
  EXPECT_FALSE(app.services.analytics().Events().front().withParameters);
}

// OnEventEx writes into the map it is given, so the caller finds "_internal" there afterwards as a
// boolean, while the event carries it as text.
TEST_F(GameAnalyticsTest, OnEventExMarksTheCallersOwnMap) {
  Velmora::PropertyMap properties{{"scene", "RestartGame"s}};
  GameAnalytics::OnEventEx("interstitial_show", properties);
  EXPECT_EQ(properties.at("_internal"), Velmora::PropertyValue(true));
  EXPECT_EQ(Sent(), (std::vector<Parameter>{Parameter("_internal", "True"), Parameter("scene", "RestartGame")}));
}

// The launch and retention reports come before the Firebase back-end has started; they wait for it and
// go out first, in order. The wait holds at most kPendingEventLimit events: the earliest.
TEST(GameAnalyticsEarlyEvents, WaitForTheBackEndAndGoOutInOrderWhenItStarts) {
  SimApp app;
  app.Start();
  // Guards the premise: with the back-end already up, the loop below would send directly and never
  // use the queue.
  ASSERT_FALSE(Velmora::FirebaseAnalytics::IsInitialized());
  const int extra = 5;
  // Goes five past the limit, so the last five indices must be the ones dropped.
  for (std::size_t i = 0; i < GameAnalytics::kPendingEventLimit + extra; ++i) {
    GameAnalytics::OnCustomEvent("early", {"i"s, static_cast<int>(i)});
  }
  EXPECT_TRUE(app.services.analytics().Events().empty());
  ASSERT_TRUE(app.RunUntil([] { return Velmora::FirebaseAnalytics::IsInitialized(); }, 5));
  // Sent once the back-end is up; finding it last shows that the waiting events were not appended
  // after newer ones.
  GameAnalytics::OnCustomEvent("late", {});

  const std::vector<SimLoggedEvent> early = app.Events("early");
  ASSERT_EQ(early.size(), GameAnalytics::kPendingEventLimit);
  for (std::size_t i = 0; i < early.size(); ++i) {
    // Each parameter equals its position, which proves both the order and that the earliest events
    // were kept.
    EXPECT_EQ(early[i].parameters, (std::vector<Parameter>{Parameter("i", static_cast<int>(i))}));
  }
  const std::vector<std::string> names = app.EventNames();
  EXPECT_EQ(names.back(), "late");
  EXPECT_TRUE(app.log.Contains("events wait for Firebase Analytics to start; later ones are dropped"));
}

TEST(GameAnalyticsRobustness, AFailingObserverOrTextThatIsNotUtf8NeverReachesTheCaller) {
  SimApp app;
  app.Start();
  ASSERT_TRUE(app.RunUntil([] { return Velmora::FirebaseAnalytics::IsInitialized(); }, 5));
  GameAnalytics::SetReportObserver(
      [](const std::string&, const Velmora::PropertyMap&) { throw std::runtime_error("observer broke"); });
  // The byte 0xff cannot occur in UTF-8, so the name and the value are both invalid text while the
  // observer throws as well.
  EXPECT_NO_THROW(GameAnalytics::OnCustomEvent("bad_\xff", {"scene"s, "\xfe\xff"s}));
  // The observer is installed through a static function, not through this app, so it is taken out
  // again here.
  GameAnalytics::SetReportObserver(nullptr);
  // The event still went out.
  EXPECT_EQ(app.Events("bad_\xff").size(), 1u);
  EXPECT_TRUE(app.log.Contains("The report observer failed"));
}

TEST(GameAnalyticsSwitchedOff, SendsNothingAndFirebaseIsNeverReady) {
  SimApp app;
  app.settings->enableFirebaseAnalytics = false;
  app.Start();
  // Gives start-up time to run, so that the answer below is not false merely because nothing has
  // happened yet.
  app.headless.RunSeconds(3);
  Task<bool> ready = GameAnalytics::HasFirebaseReady();
  // Switched off means a finished task holding false, neither a pending nor a faulted one.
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
  // With the two seconds before the call, 31 seconds have now passed since Start and the task is
  // still pending, so the thirty seconds do not count from Start. Two more make 31 since the call.
  app.headless.RunSeconds(29);
  EXPECT_FALSE(ready.IsDone());
  app.headless.RunSeconds(2);
  // A timeout faults the task instead of answering false, and Result() then throws the stored
  // error.
  ASSERT_TRUE(ready.IsFaulted());
  EXPECT_THROW(ready.Result(), Velmora::TimeoutError);
}

}  // namespace
