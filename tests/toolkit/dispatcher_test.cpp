/*
 * Runs the dispatcher inside a simulated app and checks its start-up steps, its play-minute
 * counter, its retention report and the gate that holds back the ads. A typical test builds a
 * SimApp, changes settings, preferences or services, calls Start, and then moves time with
 * RunSeconds. Results are read back from the captured log, the AppManager module registry, the
 * stored preferences and the calls recorded by the simulated services. Order matters: settings,
 * dependency status and stored minutes go in before Start, while recorded events are cleared just
 * before the step under test, so that start-up events do not mix in.
 */
#include "toolkit/dispatcher.h"

#include <gtest/gtest.h>

#include <ctime>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/admob_manager.h"
#include "analytics/firebase_analytics.h"
#include "analytics/firebase_remote_config.h"
#include "analytics/game_analytics.h"
#include "analytics/game_remote_config.h"
#include "platform/device/device.h"
#include "platform/scene/engine.h"
#include "platform/sdk/firebase/app_sdk.h"
#include "platform/storage/prefs_store.h"
#include "tests/ads/sim_app.h"
#include "tests/kit/temp_dir.h"
#include "tests/kit/test_services.h"
#include "toolkit/app_manager.h"

namespace Velmora {
namespace {

// Held in 64 bits, so multiplying it by a count of days stays in 64-bit arithmetic; 7 days give
// 604800 seconds.
constexpr std::int64_t kDay = 24 * 60 * 60;

// Reads the current engine's device clock instead of the host's, so dates built here are measured
// against the app's own time.
std::int64_t LocalNow() { return static_cast<std::int64_t>(Engine::Current().device().LocalNowSeconds()); }

// Keeps the dispatcher's own lines in the order they were logged, so a comparison of the result
// checks order and completeness together.
std::vector<std::string> StepLines(SimApp& app) {
  std::vector<std::string> lines;
  for (const std::string& text : app.log.Texts()) {
    // A reverse search starting at position 0 can match nowhere but at the front, which makes this
    // a prefix test.
    if (text.rfind("[Toolkits][Dispatcher] ", 0) == 0) lines.push_back(text);
  }
  return lines;
}

TEST(DispatcherStartUp, RunsTheNumberedStepsAtLoadAndGrowsTheModuleTreeATickPerLevel) {
  SimApp app;
  app.Start();
  // The whole list is compared, so an extra, missing or reordered step fails, and so does a change
  // of a single character in a text.
  EXPECT_EQ(StepLines(app), (std::vector<std::string>{"[Toolkits][Dispatcher] 0. Setting Appliction",
                                                      "[Toolkits][Dispatcher] Screen (1080x 2340) TCY:0, BCY:0",
                                                      "[Toolkits][Dispatcher] 1. Initialize Components",
                                                      "[Toolkits][Dispatcher] 2-0. Initialize Analytics Toolkits",
                                                      "[Toolkits][Dispatcher] 2-1. Initialize RemoteConfig Toolkits",
                                                      "[Toolkits][Dispatcher] 5. Handle Retention Event",
                                                      "[Toolkits][Dispatcher] 6. Game Data Init"}));
  EXPECT_TRUE(Dispatcher::Instance->Initialized());
  // Two modules are queued at load and not yet created; the next second brings the first level,
  // and the second after that the Firebase modules below it.
  EXPECT_EQ(AppManager::_modules_delay.size(), 2u);
  EXPECT_TRUE(app.headless.engine().prefs().HasKey("firstLoginDate"));

  app.headless.RunSeconds(1);
  EXPECT_TRUE(AppManager::HasModule<GameAnalytics>());
  EXPECT_TRUE(AppManager::HasModule<GameRemoteConfig>());
  EXPECT_FALSE(AppManager::HasModule<FirebaseAnalytics>());
  EXPECT_TRUE(app.log.Contains("InitializeAds Checking Time : 60, Network: INTERNET"));

  app.headless.RunSeconds(1);
  EXPECT_TRUE(AppManager::HasModule<FirebaseAnalytics>());
  EXPECT_TRUE(AppManager::HasModule<FirebaseRemoteConfig>());
  EXPECT_FALSE(Dispatcher::_isInitAds) << "remote configuration was not ready at the first check";

  // Two seconds have already run, so this reaches 60 s with the gate still shut; the further
  // second makes 61 and opens it.
  app.headless.RunSeconds(58);
  EXPECT_FALSE(AppManager::HasModule<AdManager>());
  app.headless.RunSeconds(1);
  EXPECT_TRUE(AppManager::HasModule<AdManager>()) << "the gate opens at the first tick past 60 s";
  EXPECT_EQ(app.services.ads().InitializeCount(), 1) << "the binding starts the SDK at its creation";
  EXPECT_TRUE(app.log.Contains("[AdManager] Settings: GOOGLEPLAY, GOOGLEADMOB"));
  app.headless.RunSeconds(2);
  // A set folds repeated loads of one format together: each of the four formats must be requested
  // at least once, in whatever order and number.
  std::set<SimAdFormat> loaded;
  for (const SimAdLoad& load : app.services.ads().Loads()) loaded.insert(load.format);
  EXPECT_EQ(loaded, (std::set<SimAdFormat>{SimAdFormat::Banner, SimAdFormat::Interstitial, SimAdFormat::Rewarded,
                                           SimAdFormat::AppOpen}));
  EXPECT_EQ(app.Events("AdsSdkInitSuccess").size(), 1u);
}

TEST(DispatcherStartUp, SwitchesTheEngineAndFirebaseCollectionAsTheSettingsSay) {
  SimApp app;
  // Has to change before Start, which applies it. With the flag off the timeout becomes -2; the
  // next test sees -1 with the flag left at its default.
  app.settings->screenNeverSleep = false;
  app.Start();
  EXPECT_EQ(app.headless.engine().device().sleepTimeout, -2);
  SimulatedEngineAnalytics& engine = app.services.engineAnalytics();
  // The five switches are joined with "or", so a single one left on fails the check.
  EXPECT_FALSE(engine.IsAnalyticsEnabled() || engine.IsDeviceStatsEnabled() || engine.InitializeOnStartup() ||
               engine.LimitUserTracking() || engine.IsPerformanceReportingEnabled());
  // The recorded switches are compared as a list, so collection must be turned on exactly once; a
  // repeated call or an initial "off" would make the list longer.
  EXPECT_EQ(app.services.crashlytics().CollectionSwitches(), std::vector<bool>{true});
  EXPECT_EQ(app.services.analytics().CollectionSwitches(), std::vector<bool>{true});
}

TEST(DispatcherStartUp, KeepsTheScreenOnAndWaitsASecondBeforeEachPermissionNotYetGranted) {
  SimApp app;
  // VIBRATE counts as granted already and must cost no time. If it also took its second, the
  // request for POST_NOTIFICATIONS would come at 2 s and be absent at 1.1 s.
  app.settings->dynamicPermissions = {"android.permission.VIBRATE", "android.permission.POST_NOTIFICATIONS"};
  app.Start();
  EXPECT_EQ(app.headless.engine().device().sleepTimeout, -1);
  // The numbered steps wait for the permissions, so step 1 must not have been logged straight
  // after Start.
  EXPECT_FALSE(app.log.Contains("1. Initialize Components"));
  EXPECT_TRUE(app.services.permissions().Requests().empty());
  app.headless.RunSeconds(1.1);
  EXPECT_EQ(app.services.permissions().Requests(), std::vector<std::string>{"android.permission.POST_NOTIFICATIONS"});
  EXPECT_TRUE(app.log.Contains("[Toolkits][Dispatcher] 6. Game Data Init"));
}

TEST(DispatcherStartUp, WithoutTheSettingsAssetStartsNothingButStillCountsMinutes) {
  // Built by hand instead of through SimApp, with an empty folder for assets so that the settings
  // cannot be found. The log comes first to catch everything from the engine's construction on,
  // and since locals are destroyed in reverse order, the folder outlives the engine that was given
  // its path.
  CapturedLog log;
  TempDir empty;
  HeadlessEngine headless{TestServices(empty.path())};
  SimulatedServices services;
  AppManager::Initialize();
  headless.RunSeconds(61);
  EXPECT_TRUE(log.Contains("[Toolkits][Dispatcher] Appsetting Not Found!"));
  EXPECT_FALSE(Dispatcher::Instance->Initialized());
  // The queued modules are not created without settings: a single module is registered even after
  // a minute.
  EXPECT_EQ(AppManager::_modules.size(), 1u);
  EXPECT_EQ(Dispatcher::GameMinutes(), 1);
}

// The retention report counts whole days since the first start.
struct RetentionCase {
  const char* label;
  // Without a value no date is written through SetFirstLoginDate; 0 is a real value and means
  // earlier on the same day.
  std::optional<std::int64_t> firstLoginDaysAgo;
  // Written as raw text after WithDate has filled it in. It goes in after firstLoginDaysAgo and
  // would replace that date if a case set both; empty writes nothing.
  std::string storedText;
  // Empty means that no event at all may be reported.
  std::string event;
};

// "{N}" in a stored text stands for the device's date and time N days ago, as the device writes it.
std::string WithDate(std::string text) {
  const auto open = text.find('{');
  // Text without a placeholder passes through untouched, which lets a case store something that is
  // no date.
  if (open == std::string::npos) return text;
  const auto close = text.find('}', open);
  const std::int64_t days = std::stoll(text.substr(open + 1, close - open - 1));
  // LocalNow already counts local seconds, so the fields are split as UTC below; a local
  // conversion would apply the zone offset a second time.
  const std::time_t seconds = static_cast<std::time_t>(LocalNow() - days * kDay);
  std::tm fields{};
  gmtime_r(&seconds, &fields);
  char date[32];
  std::strftime(date, sizeof date, "%m/%d/%Y %H:%M:%S", &fields);
  // Just the braces and the number between them are replaced, so "{6} extra" becomes a date
  // followed by " extra".
  return text.replace(open, close - open + 1, date);
}

class DispatcherRetention : public ::testing::TestWithParam<RetentionCase> {};

TEST_P(DispatcherRetention, ReportsTheDaysSinceTheFirstStart) {
  const RetentionCase& c = GetParam();
  SimApp app;
  app.Start();
  // Waits for analytics to come up before anything is reported, since the event is read from the
  // analytics service. The assertion ends the test if that does not happen within the limit.
  ASSERT_TRUE(app.RunUntil([] { return FirebaseAnalytics::IsInitialized(); }, 5));
  PrefsStore& prefs = app.headless.engine().prefs();
  // Start-up has stored a first login date of its own; without this removal the "first start" case
  // would find it.
  prefs.DeleteKey("firstLoginDate");
  // The extra minute puts the date clearly past the day boundary: 7 days become 604860 seconds,
  // which is still 7 whole days.
  if (c.firstLoginDaysAgo) Dispatcher::SetFirstLoginDate(LocalNow() - *c.firstLoginDaysAgo * kDay - 60);
  if (!c.storedText.empty()) prefs.SetString("firstLoginDate", WithDate(c.storedText));
  app.services.analytics().ClearEvents();
  Dispatcher::HandleRetentionEvent();
  std::vector<std::string> names = app.EventNames();
  EXPECT_EQ(names, c.event.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.event}) << c.label;
  // Holds for every case, the first start included: the handler must leave a date behind for later
  // starts to count from.
  EXPECT_TRUE(prefs.HasKey("firstLoginDate")) << c.label;
}

// A missing date and an unreadable one differ: the first reports nothing, the second counts as day
// 0. Trailing text and 30 February both make a date unreadable, so neither may be read in part or
// rolled over into March.
INSTANTIATE_TEST_SUITE_P(Starts, DispatcherRetention,
                         ::testing::Values(RetentionCase{"first start", std::nullopt, "", ""},
                                           RetentionCase{"same day", 0, "", "retention_0"},
                                           RetentionCase{"a week later", 7, "", "retention_7"},
                                           RetentionCase{"unreadable date", std::nullopt, "yesterday", "retention_0"},
                                           RetentionCase{"six days ago as text", std::nullopt, "{6}", "retention_6"},
                                           RetentionCase{"a date with text after it", std::nullopt, "{6} extra",
                                                         "retention_0"},
                                           RetentionCase{"a day the month does not have", std::nullopt,
                                                         "02/30/2001 10:00:00", "retention_0"}));

// Play minutes are counted at each slow tick while the app has focus; milestones are reported every time.
struct MinutesCase {
  // Minutes already in the preferences before the app starts, as if left by an earlier session.
  int stored;
  bool focused;
  // Total expected after one slow tick: stored plus one with focus, unchanged without it.
  int counted;
  std::string milestone;
};

class DispatcherPlayMinutes : public ::testing::TestWithParam<MinutesCase> {};

TEST_P(DispatcherPlayMinutes, CountAndReportMilestones) {
  const MinutesCase& c = GetParam();
  SimApp app;
  app.headless.engine().prefs().SetInt("GameMinutes", c.stored);
  app.Start();
  app.headless.RunSeconds(5);
  // Focus is taken away at 5 s, well before the minute tick at about 60 s, so the tick finds the
  // app unfocused.
  if (!c.focused) app.headless.engine().SetApplicationFocus(false);
  app.services.analytics().ClearEvents();
  // Brings the run to 61 s, enough for one minute tick and too short for a second.
  app.headless.RunSeconds(56);
  EXPECT_EQ(Dispatcher::GameMinutes(), c.counted);
  EXPECT_TRUE(app.log.Contains("GameTimeCount " + std::to_string(c.counted) + "m"));
  int milestones = 0;
  // Counts events of any duration, so a wrong milestone fails the check even when the right one is
  // reported too.
  for (const std::string& name : app.EventNames()) milestones += name.rfind("duration_", 0) == 0 ? 1 : 0;
  EXPECT_EQ(milestones, c.milestone.empty() ? 0 : 1);
  if (!c.milestone.empty()) {
    EXPECT_EQ(app.Events(c.milestone).size(), 1u);
  }
}

// 4 + 1 = 5 reports duration_5m, while 34 + 1 = 35 is no milestone. The unfocused case stays at 5
// and still reports duration_5m, because the report looks at the total and not at whether it has
// just grown.
INSTANTIATE_TEST_SUITE_P(Minutes, DispatcherPlayMinutes,
                         ::testing::Values(MinutesCase{4, true, 5, "duration_5m"},
                                           MinutesCase{29, true, 30, "duration_30m"}, MinutesCase{34, true, 35, ""},
                                           MinutesCase{39, true, 40, "duration_40m"},
                                           MinutesCase{5, false, 5, "duration_5m"}, MinutesCase{0, false, 0, ""}));

// Two minutes of running with the time scale at 0 must leave the count at 0, since the slow tick
// follows game time.
TEST(DispatcherPlayMinutesPaused, CountsNothingWhileGameTimeStands) {
  SimApp app;
  app.Start();
  Time::SetTimeScale(0);
  app.headless.RunSeconds(120);
  EXPECT_EQ(Dispatcher::GameMinutes(), 0);
}

// The ad gate: tried once per period until it opens; it needs the network, and remote configuration or more
// than 60 s of work.
struct GateCase {
  const char* label;
  float period;
  bool firebaseUsable;
  // Seconds after Start at which the gate must still be shut; together with openAt it brackets the
  // check that opens it within one second.
  double closedAt;
  double openAt;
};

class DispatcherAdGate : public ::testing::TestWithParam<GateCase> {};

TEST_P(DispatcherAdGate, OpensAtTheFirstCheckThatFindsItsConditions) {
  const GateCase& c = GetParam();
  SimApp app;
  app.settings->InitializeAdsChanceTime = c.period;
  if (!c.firebaseUsable) {
    // Set before Start so that Firebase finds its dependencies unavailable and remote
    // configuration cannot become ready, leaving the working time as the way through the gate.
    app.services.firebaseApp().SetDependencyStatus(firebase::DependencyStatus::UnavailableOther);
  }
  app.Start();
  app.headless.RunSeconds(c.closedAt);
  EXPECT_FALSE(AppManager::HasModule<AdManager>()) << c.label;
  // Runs just the difference, so the total since Start equals openAt.
  app.headless.RunSeconds(c.openAt - c.closedAt);
  EXPECT_TRUE(AppManager::HasModule<AdManager>()) << c.label;
}

// The last case shows that reaching 60 s does not open the gate by itself: at 65.5 s it is still
// shut, and it opens at the next periodic check, before 66.5 s.
INSTANTIATE_TEST_SUITE_P(Periods, DispatcherAdGate,
                         ::testing::Values(GateCase{"default period", 60, true, 60.5, 61.5},
                                           GateCase{"short period, remote configuration ready", 10, true, 10.5, 11.5},
                                           GateCase{"short period, no remote configuration", 10, false, 65.5, 66.5}));

TEST(DispatcherAdGateNetwork, StaysClosedWithoutNetworkAndOpensAtTheNextCheckOnceItReturns) {
  SimApp app;
  app.headless.engine().device().reachability = NetworkReachability::NotReachable;
  app.Start();
  // Long enough to pass the 60 s condition and more than one check, so the missing network is all
  // that holds the gate. The flag stays false, which keeps the retries going.
  app.headless.RunSeconds(130);
  EXPECT_FALSE(AppManager::HasModule<AdManager>());
  EXPECT_FALSE(Dispatcher::_isInitAds);
  app.headless.engine().device().reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
  // One full period is enough for the next check to fall inside it, and a carrier connection
  // counts as network.
  app.headless.RunSeconds(60);
  EXPECT_TRUE(AppManager::HasModule<AdManager>());
}

TEST(DispatcherFocus, FollowsThePlatformsFocusNotifications) {
  SimApp app;
  app.Start();
  // Focus is dropped first, so the later return to true is a real change and not the starting
  // value.
  app.headless.engine().SetApplicationFocus(false);
  EXPECT_FALSE(Dispatcher::_isAppOnFocus);
  app.headless.engine().SetApplicationFocus(true);
  EXPECT_TRUE(Dispatcher::_isAppOnFocus);
  EXPECT_TRUE(app.log.Contains("[Toolkits][Dispatcher] OnApplicationFocus: False"));
}

}  // namespace
}  // namespace Velmora
