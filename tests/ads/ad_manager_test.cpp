/*
 * Checks AdManager against simulated ad, analytics and remote config services, with a headless
 * engine supplying the time. A typical test starts the app with ads, moves AdManager::lastADTime
 * into the past instead of waiting, makes a request, and then looks at show counts, load counts,
 * analytics events or log lines. AdManager's state is static, so the tests read and write its
 * fields directly, after the start. Steps that depend on an answer from the simulated services run
 * frames first; checks made without running frames are about what happens inside the call itself.
 */
#include "ads/ad_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "ads/admob_manager.h"
#include "analytics/game_analytics.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/engine.h"
#include "platform/sim/simulated_services.h"
#include "tests/ads/sim_app.h"
#include "tests/kit/temp_dir.h"
#include "tests/kit/test_services.h"

namespace {

using Velmora::AdManager;
using Velmora::AdmobManager;

// Reads the device of the running engine, so an app must have been started first. lastADTime is
// set in the same seconds.
double Now() { return Engine::Current().device().LocalNowSeconds(); }

// Counts load requests, not ads that came in: a load that fails for want of fill counts too, which
// the retry test relies on. The number only makes sense against one taken earlier in the same
// test.
int LoadsOf(SimApp& app, SimAdFormat format) {
  int count = 0;
  for (const SimAdLoad& load : app.services.ads().Loads()) count += load.format == format ? 1 : 0;
  return count;
}

// Remote switches are set on the simulated server before the app starts.
class AdsStarted : public ::testing::Test {
 protected:
  // The events logged by the start are cleared last, so that what a test counts afterwards comes
  // from its own requests.
  void StartAds() {
    app.StartWithAds();
    ASSERT_TRUE(AdManager::IsInitialized());
    ASSERT_TRUE(AdManager::IsRewardedVideoReady());
    app.services.analytics().ClearEvents();
  }
  SimApp app;
};

// Interstitial pacing: each step is one request made `secondsSinceAd` after the last full-screen ad ended.
struct PacingStep {
  double secondsSinceAd;
  // The count of requests held back so far: one more after a request that is held back, 0 after
  // one that goes through.
  int chanceAfter;
  bool shown;
};

// AdsStarted is already a Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class InterstitialPacing : public AdsStarted, public ::testing::WithParamInterface<std::vector<PacingStep>> {};

TEST_P(InterstitialPacing, ShowsAfterTheCoolDownOrOnTheRequestPastTheFrequency) {
  StartAds();
  int shows = 0;
  for (const PacingStep& step : GetParam()) {
    // Set anew before each request, so a step's distance from the last ad does not depend on the
    // steps before it.
    AdManager::lastADTime = Now() - step.secondsSinceAd;
    AdManager::ShowInterstitial("RestartGame", -1);
    // ShowCount is a running total, so the expected shows are added up as well.
    shows += step.shown ? 1 : 0;
    EXPECT_EQ(AdManager::_interstitialChance, step.chanceAfter) << step.secondsSinceAd << " s after the last ad";
    EXPECT_EQ(app.services.ads().ShowCount(SimAdFormat::Interstitial), shows) << step.secondsSinceAd;
  }
}

// In the first row the requests at 10, 12 and 14 seconds are held back and count 1, 2, 3; the
// fourth shows at 16 seconds, well inside the cool-down, and sets the count to 0. The other rows
// find the end of the cool-down: 29 seconds is held back, 30 and 31 show at once.
INSTANTIATE_TEST_SUITE_P(
    Requests, InterstitialPacing,
    ::testing::Values(std::vector<PacingStep>{{10, 1, false}, {12, 2, false}, {14, 3, false}, {16, 0, true}},
                      std::vector<PacingStep>{{31, 0, true}}, std::vector<PacingStep>{{29, 1, false}, {30, 0, true}}));

// The test leaves lastADTime alone, so the cool-down runs although no ad was shown. Five seconds
// in, three requests count 1, 2, 3; the fourth goes through and clears the count even though no
// interstitial is ready, as the log line tells.
TEST(InterstitialPacingAtStart, SkipsTheFirstThreeRequestsWithinTheCoolDownOfTheClassStart) {
  SimApp app;
  app.Start();
  app.headless.RunSeconds(5);
  for (int expected : {1, 2, 3, 0}) {
    AdManager::ShowInterstitial("RestartGame", -1);
    EXPECT_EQ(AdManager::_interstitialChance, expected);
  }
  EXPECT_TRUE(app.log.Contains("IsInterstitialReady False"));
}

TEST_F(AdsStarted, AnAttemptWithoutAReadyInterstitialRequestsALoadAndStartsTheCountAgain) {
  StartAds();
  AdManager::lastADTime = Now() - 31;
  AdManager::ShowInterstitial("RestartGame", -1);
  ASSERT_FALSE(AdManager::IsInterstitialReady());
  // No frame has run since the first request used up the loaded interstitial, so nothing can have
  // replaced it. The count is taken here so that the one further load is the second request's.
  const int loads = LoadsOf(app, SimAdFormat::Interstitial);
  // Moved back again, so that the second request is past the cool-down whatever the first one did
  // to the time.
  AdManager::lastADTime = Now() - 31;
  AdManager::ShowInterstitial("RestartGame", -1);
  EXPECT_EQ(AdManager::_interstitialChance, 0);
  EXPECT_EQ(LoadsOf(app, SimAdFormat::Interstitial), loads + 1);
  EXPECT_EQ(app.services.ads().ShowCount(SimAdFormat::Interstitial), 1);
}

struct ProtectionCase {
  int protection;
  bool refused;
};

class InterstitialProtection : public AdsStarted, public ::testing::WithParamInterface<ProtectionCase> {};

TEST_P(InterstitialProtection, RefusesValuesBelowTheThresholdWithoutCounting) {
  StartAds();
  // With the last ad just now, an accepted request is held back by the cool-down and counts to 1,
  // while a refused one leaves 0. The count therefore tells the two apart without an ad being
  // shown.
  AdManager::lastADTime = Now();
  AdManager::ShowInterstitial("RestartGame", GetParam().protection);
  EXPECT_EQ(app.log.Contains("Interstitial In Protection"), GetParam().refused);
  EXPECT_EQ(AdManager::_interstitialChance, GetParam().refused ? 0 : 1);
  // The request is logged once whether or not protection refuses it, and `enable` gives the remote
  // switch, not the outcome.
  ASSERT_EQ(app.Events("ReqShowInterstitial").size(), 1u);
  EXPECT_EQ(app.TextParameter("ReqShowInterstitial", "scene"), "RestartGame");
  EXPECT_EQ(app.TextParameter("ReqShowInterstitial", "enable"), "True");
}

// 5 is refused and 6 passes, which puts the threshold at 6; -1 passes although it is lower, so it
// stands for no protection value.
INSTANTIATE_TEST_SUITE_P(Values, InterstitialProtection,
                         ::testing::Values(ProtectionCase{-1, false}, ProtectionCase{5, true},
                                           ProtectionCase{6, false}));

TEST_F(AdsStarted, InterstitialsSwitchedOffRemotelyShowNothing) {
  app.services.remoteConfig().SetServerValue("ad_interstitial_show", "false");
  StartAds();
  // Sixty seconds is past the cool-down, which leaves the remote switch as what stops the show.
  AdManager::lastADTime = Now() - 60;
  AdManager::ShowInterstitial("RestartGame", -1);
  EXPECT_TRUE(app.log.Contains("Interstitial Not Enable"));
  EXPECT_EQ(app.services.ads().ShowCount(SimAdFormat::Interstitial), 0);
  EXPECT_EQ(app.TextParameter("ReqShowInterstitial", "enable"), "False");
}

// Rewarded videos: what the viewer does decides what the caller's callback hears.
struct RewardedCase {
  SimShowOutcome outcome;
  // What the callback heard, in order; empty when it was not called. Comparing the whole list also
  // catches a second call.
  std::vector<bool> callbacks;
  // The result of the awaitable form, false for both a failure and an early close.
  bool awaited;
};

class RewardedVideo : public AdsStarted, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedVideo, InvokesTheCallbackOnRewardOrFailureOnly) {
  StartAds();
  app.services.ads().SetNextShowOutcome(SimAdFormat::Rewarded, GetParam().outcome);
  std::vector<bool> calls;
  EXPECT_TRUE(AdManager::ShowRewardedVideo("SecondChance", [&calls](bool rewarded) { calls.push_back(rewarded); }));
  app.headless.RunSeconds(3);
  EXPECT_EQ(calls, GetParam().callbacks);
  // The flag has to be down again after each outcome: left up, it would hold back the offerwall on
  // a return to the foreground, as FocusRegained shows.
  EXPECT_FALSE(AdManager::_inAdViewScene);
  EXPECT_EQ(app.TextParameter("ReqShowRewardedVideo", "scene"), "SecondChance");
}

// The early close is the case to watch: the callback hears nothing of it, yet the task must still
// finish, with false, or its awaiter would wait forever.
TEST_P(RewardedVideo, AwaitableFormResolvesToWhetherTheRewardCame) {
  StartAds();
  app.services.ads().SetNextShowOutcome(SimAdFormat::Rewarded, GetParam().outcome);
  Task<bool> shown = AdManager::ShowRewardedVideoAsync("UseBooster0", [](bool) {});
  ASSERT_TRUE(app.RunUntil([&shown] { return shown.IsDone(); }, 5));
  EXPECT_EQ(shown.Result(), GetParam().awaited);
  // The pending completion is gone once the task has its result, so nothing of this show is left
  // for the next one.
  EXPECT_FALSE(AdManager::_tscAdShow.has_value());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, RewardedVideo,
                         ::testing::Values(RewardedCase{SimShowOutcome::Complete, {true}, true},
                                           RewardedCase{SimShowOutcome::CloseEarly, {}, false},
                                           RewardedCase{SimShowOutcome::FailToShow, {false}, false}));

TEST_F(AdsStarted, ASecondRequestWhileTheVideoIsOpenReplacesTheCallback) {
  // With the complement on, a ready interstitial could grant the second request its reward at
  // once, as in RewardedVideoSubstitute; switched off, the request can only fail.
  app.services.remoteConfig().SetServerValue("ad_rewardedvideo_complement", "false");
  StartAds();
  std::vector<std::string> calls;
  ASSERT_TRUE(AdManager::ShowRewardedVideo("UseBooster1", [&calls](bool) { calls.push_back("first"); }));
  app.headless.Step();
  EXPECT_FALSE(AdManager::ShowRewardedVideo("UseBooster2", [&calls](bool) { calls.push_back("second"); }));
  // Long enough for the first video to run its course. Neither callback is called in that time;
  // the reward then reported for UseBooster2 reaches the second one alone.
  app.headless.RunSeconds(3);
  EXPECT_TRUE(calls.empty());
  AdManager::RewardedvideoAdRewardedEvent("UseBooster2", "coins", 10);
  EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

TEST_F(AdsStarted, AClosedRewardedVideoEndsBeforeItClosesAndLoadsTheNextOne) {
  StartAds();
  app.services.analytics().ClearEvents();
  const int loads = LoadsOf(app, SimAdFormat::Rewarded);
  AdManager::ShowRewardedVideo("SecondChance", [](bool) {});
  app.headless.RunSeconds(3);
  std::vector<std::string> names;
  for (const std::string& name : app.EventNames()) {
    // The events use two spellings and find is case-sensitive, so both are looked for.
    if (name.find("RewardedVideo") != std::string::npos || name.find("rewardedvideo") != std::string::npos) {
      names.push_back(name);
    }
  }
  // The order is part of the check: the reward comes before the end, the end before the close, and
  // the load of the next video last.
  EXPECT_EQ(names, (std::vector<std::string>{"ReqShowRewardedVideo", "RewardedVideoShowed", "rewardedvideo_show",
                                             "rewardedvideo_reward", "RewardedVideoRewardedEvent", "RewardedVideoEnded",
                                             "RewardedVideoClosed", "load_rewardedvideo"}));
  EXPECT_EQ(LoadsOf(app, SimAdFormat::Rewarded), loads + 1);
}

TEST(RewardedVideoSubstitute, ShowsAReadyInterstitialAndGrantsTheRewardAtOnce) {
  SimApp app;
  // Set before the start, so no rewarded video ever loads and the interstitial is the ad that can
  // be ready.
  app.services.ads().SetFill(SimAdFormat::Rewarded, false);
  app.settings->InitializeAdsChanceTime = 1;
  app.Start();
  ASSERT_TRUE(app.RunUntil([] { return Velmora::AdmobManager::IsInterstitialReady(); }, 30));
  std::vector<bool> calls;
  EXPECT_TRUE(AdManager::ShowRewardedVideo("SecondChance", [&calls](bool rewarded) { calls.push_back(rewarded); }));
  // Checked before a frame runs: the callback has heard true inside the call, without waiting for
  // the interstitial to close.
  EXPECT_EQ(calls, std::vector<bool>{true});
  app.headless.RunSeconds(1.0 / 30);
  EXPECT_EQ(app.services.ads().ShowCount(SimAdFormat::Interstitial), 1);
}

TEST(RewardedVideoBeforeAds, IsNotReadyAndNeverCallsBack) {
  SimApp app;
  app.Start();
  // Two seconds after a plain start no rewarded video has loaded yet. The caller learns of the
  // refusal from the return value alone, since the callback stays silent.
  app.headless.RunSeconds(2);
  bool called = false;
  EXPECT_FALSE(AdManager::IsRewardedVideoReady());
  EXPECT_FALSE(AdManager::ShowRewardedVideo("SecondChance", [&called](bool) { called = true; }));
  app.headless.RunSeconds(3);
  EXPECT_FALSE(called);
  // The text has to match the log line letter for letter, so it is spelled as the line is.
  EXPECT_TRUE(app.log.Contains("IsRewardedVideoRead False"));
}

TEST_F(AdsStarted, RewardedVideosSwitchedOffRemotelyNeitherShowNorLoad) {
  app.services.remoteConfig().SetServerValue("ad_rewardedvideo_show", "false");
  StartAds();
  // The start has already loaded a video, which StartAds asserts, so the number is taken after it:
  // what must not come is a further load.
  const int loads = LoadsOf(app, SimAdFormat::Rewarded);
  bool called = false;
  EXPECT_FALSE(AdManager::ShowRewardedVideo("SecondChance", [&called](bool) { called = true; }));
  app.headless.RunSeconds(3);
  EXPECT_FALSE(called);
  EXPECT_TRUE(app.log.Contains("RewardVideo Not Enable"));
  EXPECT_EQ(LoadsOf(app, SimAdFormat::Rewarded), loads);
  EXPECT_EQ(app.services.ads().ShowCount(SimAdFormat::Rewarded), 0);
}

TEST_F(AdsStarted, FourSdkStartFailuresMakeThreeRetries) {
  StartAds();
  // The start made the first initialization. Four failures bring the count to 4, not 5: the first
  // three are each followed by a retry, the last is not. All four are logged.
  ASSERT_EQ(app.services.ads().InitializeCount(), 1);
  for (int i = 0; i < 4; ++i) AdManager::SdkInitFailedEvent("googleadmob", "Timeout");
  EXPECT_EQ(app.services.ads().InitializeCount(), 4);
  const std::vector<SimLoggedEvent> failures = app.Events("AdsSdkInitFailed");
  ASSERT_EQ(failures.size(), 4u);
  EXPECT_EQ(app.TextParameter("AdsSdkInitFailed", "reason"), "Timeout");
  EXPECT_EQ(app.TextParameter("AdsSdkInitFailed", "netstat"), "ReachableViaLocalAreaNetwork");
}

TEST_F(AdsStarted, RevenueOfAShownAdReachesFirebaseInMicrosAndCurrencyUnits) {
  StartAds();
  AdManager::lastADTime = Now() - 31;
  AdManager::ShowInterstitial("RestartGame", -1);
  app.headless.RunSeconds(0.1);
  const std::vector<SimLoggedEvent> revenue = app.Events("iaa_revenue");
  ASSERT_EQ(revenue.size(), 1u);
  const SimLoggedEvent& event = revenue.front();
  ASSERT_NE(event.Find("revenue"), nullptr);
  ASSERT_NE(event.Find("value"), nullptr);
  // The simulated ad earns 1500 micros, and 1500 / 1,000,000 = 0.0015 in currency units: `revenue`
  // carries the first number, `value` the second.
  EXPECT_DOUBLE_EQ(std::get<double>(event.Find("revenue")->value), 1500.0);
  EXPECT_DOUBLE_EQ(std::get<double>(event.Find("value")->value), 0.0015);
  EXPECT_EQ(app.TextParameter("iaa_revenue", "ad_network"), "AdMob Network");
  EXPECT_EQ(app.TextParameter("iaa_revenue", "ad_type"), "interstitial");
  EXPECT_EQ(app.TextParameter("iaa_revenue", "currency"), "USD");
  EXPECT_EQ(app.TextParameter("iaa_revenue", "_internal"), "True");
  EXPECT_EQ(app.Events("ad_revenue").size(), 1u);
  EXPECT_EQ(app.TextParameter("ad_revenue", "_internal"), "");
}

TEST_F(AdsStarted, AHiddenBannerIsLoadedAndDisplayedAgainAtTheNextMinuteTick) {
  StartAds();
  ASSERT_TRUE(app.services.ads().IsBannerVisible());
  AdManager::HideBanner();
  EXPECT_FALSE(app.services.ads().IsBannerVisible());
  // 65 seconds hold at least one minute tick, wherever between two ticks the banner was hidden.
  EXPECT_TRUE(app.RunUntil([&] { return AdManager::_inBannerScene; }, 65));
  EXPECT_TRUE(app.services.ads().IsBannerVisible());
}

// After a failed load nothing asks for the format again (the game shows only ready ads), so the minute tick
// does: after 1, 2 and 4 minutes while loads keep failing, and no more once one has come in.
TEST(AdLoadRetry, AFormatWhoseLoadFailedIsLoadedAgainOnTheMinuteTickWithGrowingWaits) {
  for (const SimAdFormat format : {SimAdFormat::Interstitial, SimAdFormat::Rewarded}) {
    SimApp app;
    app.StartWithAds();
    ASSERT_TRUE(AdManager::IsInitialized());
    const bool interstitial = format == SimAdFormat::Interstitial;
    auto ready = [&] {
      return interstitial ? AdmobManager::IsInterstitialReady() : AdmobManager::IsRewardedVideoAvailable();
    };
    ASSERT_TRUE(ready());
    // Fill is switched off only after an ad has loaded: that one can still be shown, and the loads
    // after it fail.
    app.services.ads().SetFill(format, false);
    // The ad shown and closed: the load that follows fails.
    AdManager::lastADTime = Now() - 100;
    if (interstitial) {
      AdManager::ShowInterstitial("RestartGame", -1);
    } else {
      AdManager::ShowRewardedVideo("SecondChance", nullptr);
    }
    // Taken before a frame runs, so the load that follows the ad's close is the next one counted.
    const int shownAt = LoadsOf(app, format);
    ASSERT_TRUE(app.RunUntil([&] { return LoadsOf(app, format) == shownAt + 1; }, 5));
    // Gives the failed answer time to arrive; the waits below are counted from that failure.
    app.headless.RunSeconds(2);
    ASSERT_FALSE(ready());
    const int failed = LoadsOf(app, format);
    auto loadsWithin = [&](int expected, double seconds) {
      return app.RunUntil([&] { return LoadsOf(app, format) == expected; }, seconds);
    };

    // Each 62-second window holds one minute tick with a little to spare, and ends early once the
    // load is seen. After the first retry, the tick at 60 seconds must pass without a load and the
    // one at 120 bring it. After the second, 182 seconds cover three silent ticks, and the tick at
    // 240 falls in the last window, since 182 + 62 = 244.
    EXPECT_TRUE(loadsWithin(failed + 1, 62)) << "first retry";
    EXPECT_FALSE(loadsWithin(failed + 2, 62)) << "second retry waits two minutes";
    EXPECT_TRUE(loadsWithin(failed + 2, 62));
    EXPECT_FALSE(loadsWithin(failed + 3, 182)) << "third retry waits four minutes";
    // Fill returns during the four-minute wait, so the third retry is the one that succeeds and
    // ends the series.
    app.services.ads().SetFill(format, true);
    EXPECT_TRUE(loadsWithin(failed + 3, 62));
    app.headless.RunSeconds(2);
    EXPECT_TRUE(ready());
    EXPECT_FALSE(loadsWithin(failed + 4, 300)) << "a loaded ad needs no retry";
  }
}

// Without the settings asset every call the app makes answers "no ad" and says why in one error line; so
// does every event the hub has to drop.
TEST(WithoutSettings, EachAdCallAndEachDroppedEventLogsOneErrorLine) {
  // The engine is given an empty directory, so there is no settings asset to find.
  TempDir empty;
  HeadlessEngine headless{TestServices(empty.path())};
  SimulatedServices services;
  // Keeps the expected error lines out of the test's output. The switch is not tied to this test,
  // so it is turned on again at the end.
  Log::SetStderrEnabled(false);
  const std::vector<std::pair<const char*, std::function<void()>>> calls = {
      {"IsRewardedVideoReady", [] { EXPECT_FALSE(AdManager::IsRewardedVideoReady()); }},
      {"IsInterstitialReady", [] { EXPECT_FALSE(AdManager::IsInterstitialReady()); }},
      {"IsOfferwallReady", [] { EXPECT_FALSE(AdManager::IsOfferwallReady()); }},
      {"ShowRewardedVideo", [] { EXPECT_FALSE(AdManager::ShowRewardedVideo("SecondChance", nullptr)); }},
      {"ShowRewardedVideoAsync", [] { (void)AdManager::ShowRewardedVideoAsync("SecondChance", nullptr); }},
      {"ShowInterstitial", [] { AdManager::ShowInterstitial("RestartGame", -1); }},
      {"ShowOfferwall", [] { AdManager::ShowOfferwall("AppFocusAd", -1); }},
      {"LoadBanner", [] { AdManager::LoadBanner(); }},
      {"DisplayBanner", [] { AdManager::DisplayBanner(); }},
      {"HideBanner", [] { AdManager::HideBanner(); }},
      {"LoadInterstitial", [] { AdManager::LoadInterstitial(); }},
      {"LoadRewardedVideo", [] { AdManager::LoadRewardedVideo(); }},
      {"LoadOfferwall", [] { AdManager::LoadOfferwall(); }},
      {"UpdateRemoteConfig", [] { AdManager::UpdateRemoteConfig(); }},
      {"a dropped event", [] { Velmora::GameAnalytics::OnCustomEvent("game_start", {}); }},
  };
  for (const auto& [name, call] : calls) {
    // A new capture for each call, so an error line can be put down to that call. Exactly one is
    // expected: a call that goes through another checked call must not log the problem twice.
    CapturedLog log;
    call();
    int errors = 0;
    for (const LogLine& line : log.Lines()) errors += line.level == LogLevel::Error ? 1 : 0;
    EXPECT_EQ(errors, 1) << name;
    EXPECT_TRUE(log.Contains("AppSettings not found")) << name;
  }
  Log::SetStderrEnabled(true);
}

// The app sent to the background and brought back, as a phone reports it: focus lost, paused; resumed,
// focus regained.
void BackFromTheBackground(Engine& engine) {
  // The same order in which ApplyPageEvent handles Hidden and then Shown. No frame runs between
  // the four calls.
  engine.SetApplicationFocus(false);
  engine.SetApplicationPause(true);
  engine.SetApplicationPause(false);
  engine.SetApplicationFocus(true);
}

// Coming back to the foreground offers an offerwall ad, unless an ad has just ended or is still open.
// Focus that comes back without the app having been in the background (another window clicked and this
// one again, a dialog closed) is no return to the foreground.
struct FocusCase {
  double secondsSinceAd;
  bool inAdView;
  // Seconds run with the time scale at 0 after the focus has come back.
  double pausedSeconds;
  bool fromTheBackground;
  bool offerwallShown;
};

class FocusRegained : public AdsStarted, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusRegained, OffersTheOfferwallOnlyWellAfterTheLastAd) {
  StartAds();
  const FocusCase& c = GetParam();
  AdManager::lastADTime = Now() - c.secondsSinceAd;
  AdManager::_inAdViewScene = c.inAdView;
  // Time is stopped before the return, so the offer's delay cannot run out. Even five seconds of
  // frames must show nothing; once the scale is 1 again, 1.5 seconds are enough for the ad.
  Time::SetTimeScale(0);
  Engine& engine = app.headless.engine();
  if (c.fromTheBackground) {
    BackFromTheBackground(engine);
  } else {
    engine.SetApplicationFocus(false);
    engine.SetApplicationFocus(true);
  }
  app.headless.RunSeconds(c.pausedSeconds);
  EXPECT_EQ(app.services.ads().ShowCount(SimAdFormat::AppOpen), 0);
  Time::SetTimeScale(1);
  app.headless.RunSeconds(1.5);
  EXPECT_EQ(app.services.ads().ShowCount(SimAdFormat::AppOpen), c.offerwallShown ? 1 : 0);
}

// In order: 3 seconds after an ad is too soon, 10 is enough, an ad still open stops the offer,
// five seconds of stopped time only put it off, and focus regained without a pause brings none.
INSTANTIATE_TEST_SUITE_P(Cases, FocusRegained,
                         ::testing::Values(FocusCase{3, false, 0, true, false}, FocusCase{10, false, 0, true, true},
                                           FocusCase{10, true, 0, true, false}, FocusCase{10, false, 5, true, true},
                                           FocusCase{10, false, 0, false, false}));

// A return from the background is one offerwall chance: the focus lost and regained afterwards (another
// window clicked) brings none, and a focus reported while the app is still in the background waits for it
// to come back.
TEST_F(AdsStarted, OneReturnFromTheBackgroundIsOneOfferwallChance) {
  StartAds();
  Engine& engine = app.headless.engine();
  AdManager::lastADTime = Now() - 60;
  engine.SetApplicationPause(true);
  engine.SetApplicationFocus(true);
  // The same 1.5 seconds in which a permitted offer shows further down, so 0 here means that none
  // was made, not that it is still to come.
  app.headless.RunSeconds(1.5);
  EXPECT_EQ(app.services.ads().ShowCount(SimAdFormat::AppOpen), 0) << "focus while still in the background";
  // The pause ends here, but the offer waits for the focus regained two lines on, which uses up
  // this return.
  engine.SetApplicationPause(false);
  engine.SetApplicationFocus(false);
  engine.SetApplicationFocus(true);
  app.headless.RunSeconds(1.5);
  EXPECT_EQ(app.services.ads().ShowCount(SimAdFormat::AppOpen), 1);
  // The ad has closed and the next one loaded: only the missing return could stop it now.
  app.headless.RunSeconds(3);
  ASSERT_TRUE(AdManager::IsOfferwallReady());
  AdManager::lastADTime = Now() - 60;
  engine.SetApplicationFocus(false);
  engine.SetApplicationFocus(true);
  app.headless.RunSeconds(1.5);
  // A running total: still 1 means that the second change of focus showed nothing.
  EXPECT_EQ(app.services.ads().ShowCount(SimAdFormat::AppOpen), 1);
}

// Without an offerwall ad, a ready interstitial stands in when the remote switch allows it; otherwise the
// offerwall request goes ahead, and asks for a load.
class FocusRegainedWithoutAnOfferwallAd : public AdsStarted, public ::testing::WithParamInterface<bool> {};

TEST_P(FocusRegainedWithoutAnOfferwallAd, AnInterstitialStandsInOnlyWhenTheComplementIsOn) {
  const bool complement = GetParam();
  // Set before the start, so no offerwall ad is ever ready, while the other two formats load as
  // usual.
  app.services.ads().SetFill(SimAdFormat::AppOpen, false);
  app.services.remoteConfig().SetServerValue("ad_offerwall_complement", complement ? "true" : "false");
  app.settings->InitializeAdsChanceTime = 1;
  app.Start();
  ASSERT_TRUE(
      app.RunUntil([] { return AdmobManager::IsInterstitialReady() && AdmobManager::IsRewardedVideoAvailable(); }, 30));
  app.headless.RunSeconds(2);
  ASSERT_FALSE(AdManager::IsOfferwallReady());
  // The switches are working copies, refreshed by show requests: this one is read before any.
  AdManager::UpdateRemoteConfig();
  // Clears the loads asked for during the start, so that load_offerwall below counts only what the
  // return brings.
  app.services.analytics().ClearEvents();
  AdManager::lastADTime = Now() - 40;
  BackFromTheBackground(app.headless.engine());
  app.headless.RunSeconds(1.5);
  EXPECT_EQ(app.services.ads().ShowCount(SimAdFormat::Interstitial), complement ? 1 : 0);
  // The empty texts stand for a request that was not made: with the complement on only the
  // interstitial is asked for, with it off only the offerwall, which finds no ad and asks for one
  // load.
  EXPECT_EQ(app.TextParameter("ReqShowInterstitial", "scene"), complement ? "AppFocusAd" : "");
  EXPECT_EQ(app.TextParameter("ReqShowOfferwall", "scene"), complement ? "" : "AppFocusAd");
  EXPECT_EQ(app.Events("load_offerwall").size(), complement ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Complement, FocusRegainedWithoutAnOfferwallAd, ::testing::Bool());

}  // namespace
