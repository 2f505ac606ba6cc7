/*
 * Checks the bundle of simulated SDKs as a game would meet it: constructing SimulatedServices puts
 * its members behind the static Sdk accessors, and destroying it takes them away again. The tests
 * call through Sdk and read the recordings through the services object, since both lead to the
 * same instances. The engine is created before the services, and its frames deliver fetch results,
 * dependency checks and permission answers.
 */
#include "platform/sim/simulated_services.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless_engine.h"
#include "platform/scene/engine.h"
#include "platform/sdk/sdk.h"
#include "tests/kit/temp_dir.h"
#include "tests/kit/test_services.h"

namespace {

TEST(SimulatedServices, AreTheInstalledSdksWhileTheyLive) {
  HeadlessEngine headless{TestServices()};
  EXPECT_FALSE(Sdk::IsInstalled());
  {
    // The inner scope ends the services while the engine is still alive, so the last check sees
    // the uninstall alone.
    SimulatedServices services;
    ASSERT_TRUE(Sdk::IsInstalled());
    EXPECT_EQ(&Sdk::Ads(), &services.ads());
    EXPECT_EQ(&Sdk::FirebaseApp(), &services.firebaseApp());
    EXPECT_EQ(&Sdk::Analytics(), &services.analytics());
    EXPECT_EQ(&Sdk::RemoteConfig(), &services.remoteConfig());
    EXPECT_EQ(&Sdk::Crashlytics(), &services.crashlytics());
    EXPECT_EQ(&Sdk::AppsFlyer(), &services.appsFlyer());
    EXPECT_EQ(&Sdk::Permissions(), &services.permissions());
    EXPECT_EQ(&Sdk::EngineAnalyticsSwitches(), &services.engineAnalytics());
  }
  EXPECT_FALSE(Sdk::IsInstalled());
}

TEST(SimulatedServices, TakeTheEventFileAndTheServersValuesFromTheOptions) {
  HeadlessEngine headless{TestServices()};
  TempDir dir;
  // Written and closed within this statement, before the services are constructed with its path.
  std::ofstream(dir.path() / "remote.json") << R"({"ad_offerwall_show": "true"})";
  SimulatedServicesOptions options;
  options.analyticsEventFile = SimulatedServices::EventFileIn(dir.path());
  options.remoteConfigFile = dir.path() / "remote.json";
  SimulatedServices services(options);

  Sdk::Analytics().LogEvent("game_launch");
  Task<void> fetch = Sdk::RemoteConfig().Fetch(60);
  headless.RunSeconds(1);
  Task<bool> activate = Sdk::RemoteConfig().Activate();
  headless.Step();
  ASSERT_TRUE(fetch.IsSucceeded() && activate.IsSucceeded());
  EXPECT_TRUE(Sdk::RemoteConfig().GetBoolean("ad_offerwall_show"));
  // Read while the services still live, so the event must have reached the disk without waiting
  // for their destruction.
  std::ifstream events(dir.path() / "analytics_events.jsonl");
  std::string line;
  ASSERT_TRUE(std::getline(events, line));
  EXPECT_NE(line.find("game_launch"), std::string::npos);
}

// Stores the thread that runs the code after the co_await, which is where awaiting game code would
// continue. The id is written through a pointer, so the caller's variable must outlive the task.
Task<firebase::DependencyStatus> AwaitCheck(std::thread::id* resumedOn) {
  firebase::DependencyStatus status = co_await Sdk::FirebaseApp().CheckAndFixDependenciesAsync();
  *resumedOn = std::this_thread::get_id();
  co_return status;
}

TEST(SimulatedServices, TheDependencyCheckAnswersItsSettingAndResumesOnTheMainThreadInBothModes) {
  struct Case {
    SimDelivery delivery;
    firebase::DependencyStatus status;
    const char* name;
  };
  const Case cases[] = {
      {SimDelivery::Deterministic, firebase::DependencyStatus::Available, "Available"},
      {SimDelivery::Deterministic, firebase::DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
      {SimDelivery::Threaded, firebase::DependencyStatus::UnavailableMissing, "UnavailableMissing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessEngine headless{TestServices()};
    SimulatedServicesOptions options;
    options.delivery = c.delivery;
    SimulatedServices services(options);
    services.firebaseApp().SetDependencyStatus(c.status);
    // With no duration set, the loop below can count frames and need not run through simulated
    // seconds.
    services.firebaseApp().SetCheckDuration(0);
    // A default id stands for no thread, so the comparison at the end fails if the coroutine did
    // not get past its await.
    std::thread::id resumedOn;
    Task<firebase::DependencyStatus> check = AwaitCheck(&resumedOn);
    // In threaded mode the answer may come at a moment the frames do not control, so the loop
    // steps until it is there; the cap of 100000 turns a lost answer into a failed test rather
    // than a hang.
    for (int frame = 0; frame < 100000 && !check.IsDone(); ++frame) {
      headless.Step();
      if (!check.IsDone()) std::this_thread::yield();
    }
    ASSERT_TRUE(check.IsSucceeded());
    EXPECT_EQ(check.Result(), c.status);
    EXPECT_STREQ(firebase::DependencyStatusName(check.Result()), c.name);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
    EXPECT_EQ(services.firebaseApp().CheckCount(), 1);
  }
}

TEST(SimulatedServices, PermissionRequestsAreRecordedAndAnsweredOnTheNextFrame) {
  HeadlessEngine headless{TestServices()};
  SimulatedServices services;
  SimulatedPermissions& permissions = services.permissions();
  EXPECT_TRUE(Sdk::Permissions().HasUserAuthorizedPermission("android.permission.VIBRATE")) << "granted at install";
  // POST_NOTIFICATIONS gets no answer here and is granted below, so granting is what an unset
  // permission gets.
  permissions.SetAnswer("android.permission.CAMERA", SimPermissionAnswer::Deny);
  permissions.SetAnswer("android.permission.RECORD_AUDIO", SimPermissionAnswer::DenyAndDontAskAgain);

  std::vector<std::string> answers;
  auto note = [&](const char* label) {
    // label is copied because the parameter is gone when the callback runs; answers is captured by
    // reference and is still alive at both steps below.
    return [&answers, label](const std::string& permission) { answers.push_back(std::string(label) + permission); };
  };
  PermissionCallbacks callbacks{note("granted "), note("denied "), note("never ")};
  for (const char* permission :
       {"android.permission.POST_NOTIFICATIONS", "android.permission.CAMERA", "android.permission.RECORD_AUDIO"}) {
    Sdk::Permissions().RequestUserPermission(permission, callbacks);
  }
  EXPECT_TRUE(answers.empty()) << "the dialog answers later";
  headless.Step();
  // Asked again after "don't ask again": the refusal comes back on the next frame through the same
  // callback, but no dialog is counted, hence four requests and three dialogs.
  Sdk::Permissions().RequestUserPermission("android.permission.RECORD_AUDIO", callbacks);
  headless.Step();
  EXPECT_EQ(answers, (std::vector<std::string>{
                         "granted android.permission.POST_NOTIFICATIONS", "denied android.permission.CAMERA",
                         "never android.permission.RECORD_AUDIO", "never android.permission.RECORD_AUDIO"}));
  EXPECT_TRUE(permissions.HasUserAuthorizedPermission("android.permission.POST_NOTIFICATIONS"));
  EXPECT_FALSE(permissions.HasUserAuthorizedPermission("android.permission.CAMERA"));
  EXPECT_EQ(permissions.Requests().size(), 4u);
  EXPECT_EQ(permissions.DialogCount(), 3) << "no dialog after \"don't ask again\"";
}

TEST(SimulatedServices, RecordTheEngineAndCrashlyticsSwitchesInOrder) {
  HeadlessEngine headless{TestServices()};
  SimulatedServices services;
  EngineAnalytics& engine = Sdk::EngineAnalyticsSwitches();
  // Both start enabled, so their later false readings come from the calls.
  EXPECT_TRUE(engine.IsAnalyticsEnabled() && engine.IsPerformanceReportingEnabled());
  engine.SetAnalyticsEnabled(false);
  engine.SetDeviceStatsEnabled(false);
  engine.SetInitializeOnStartup(false);
  engine.SetLimitUserTracking(false);
  engine.SetPerformanceReportingEnabled(false);
  EXPECT_EQ(services.engineAnalytics().Calls(),
            (std::vector<std::string>{"SetAnalyticsEnabled(false)", "SetDeviceStatsEnabled(false)",
                                      "SetInitializeOnStartup(false)", "SetLimitUserTracking(false)",
                                      "SetPerformanceReportingEnabled(false)"}));
  // The or-chain is false just when all five switches read false.
  EXPECT_FALSE(engine.IsAnalyticsEnabled() || engine.IsDeviceStatsEnabled() || engine.InitializeOnStartup() ||
               engine.LimitUserTracking() || engine.IsPerformanceReportingEnabled());

  Sdk::Crashlytics().SetCrashlyticsCollectionEnabled(true);
  EXPECT_TRUE(Sdk::Crashlytics().IsCrashlyticsCollectionEnabled());
  EXPECT_EQ(services.crashlytics().CollectionSwitches(), (std::vector<bool>{true}));
}

}  // namespace
