/*
 * Tests the simulated Google Mobile Ads SDK for interstitial, rewarded, app-open and banner ads. A
 * full-screen ad is loaded, arrives through a callback, gets its own callbacks and is shown once;
 * a banner view gets its callbacks first and then loads, and may be hidden or reloaded. Most tests
 * use Deterministic delivery, where answers come only as the headless engine steps, so events can
 * be tied to frames. The last two use Threaded delivery and wait on promises. Settings such as
 * fill, show outcome and ad value are made on the simulator before the action they affect.
 */
#include "platform/sim/simulated_mobile_ads.h"

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/device.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/engine.h"
#include "tests/kit/test_services.h"

namespace {

constexpr NetworkReachability kWifi = NetworkReachability::ReachableViaLocalAreaNetwork;

// Every event an ad raises, as text, in order.
struct Recorder {
  // The callbacks made below capture this, so a Recorder must stay where it is and live as long as
  // its ad can still raise events.
  std::vector<std::string> events;

  // Filled by position: opened, impression, clicked, closed, failed. Swapping two entries would
  // still compile and would mislabel the events.
  gma::FullScreenContentCallbacks FullScreen() {
    return {[this] { events.push_back("opened"); }, [this] { events.push_back("impression"); },
            [this] { events.push_back("clicked"); }, [this] { events.push_back("closed"); },
            [this](const gma::AdError& error) { events.push_back("failed: " + error.message); }};
  }
  gma::BannerViewCallbacks Banner() {
    // Set by name, so callbacks that are not listed stay empty and their events go unrecorded.
    gma::BannerViewCallbacks callbacks;
    callbacks.onBannerAdLoaded = [this] { events.push_back("loaded"); };
    callbacks.onBannerAdLoadFailed = [this](const gma::LoadAdError& error) {
      events.push_back("failed: " + error.message);
    };
    callbacks.onAdImpressionRecorded = [this] { events.push_back("impression"); };
    callbacks.onAdClicked = [this] { events.push_back("clicked"); };
    return callbacks;
  }
  gma::PaidEventCallback Paid() {
    return [this](const gma::AdValue& value) {
      // Writes the raw integer and the currency, so a value of 12000 in USD reads "paid 12000
      // USD".
      events.push_back("paid " + std::to_string(value.value) + " " + value.currencyCode);
    };
  }
  gma::RewardCallback Reward() {
    return [this](const gma::Reward& reward) { events.push_back("reward " + reward.type); };
  }
};

// What a load answered, copied out of its callback. delivered separates a load still on its way
// from one that failed, since hasAd is false in both.
struct LoadOutcome {
  bool delivered = false;
  bool hasAd = false;
  bool canShow = false;
  std::optional<gma::LoadAdError> error;
  std::uint64_t frame = 0;
};

class SimulatedMobileAdsTest : public ::testing::Test {
 protected:
  // Starts a load of the kind; the outcome is filled in when the SDK answers.
  void StartLoad(SimAdFormat format, LoadOutcome& outcome) {
    // Generic over the ad type, so one lambda serves three kinds of load. The ad itself is not
    // kept, so CanShowAd has to be asked here. outcome is held by reference and must outlive the
    // answer.
    auto record = [&outcome](auto ad, const std::optional<gma::LoadAdError>& error) {
      outcome.delivered = true;
      outcome.hasAd = ad != nullptr;
      outcome.canShow = ad && ad->CanShowAd();
      outcome.error = error;
      outcome.frame = Time::frameCount();
    };
    switch (format) {
      case SimAdFormat::Interstitial: ads.LoadInterstitialAd("interstitial-unit", {}, record); break;
      case SimAdFormat::Rewarded: ads.LoadRewardedAd("rewarded-unit", {}, record); break;
      case SimAdFormat::AppOpen: ads.LoadAppOpenAd("app-open-unit", {}, record); break;
      // Banners have no load call on the simulator that hands over an ad, so asking for one here
      // is a mistake in the test.
      case SimAdFormat::Banner: FAIL() << "banners load through their view";
    }
  }

  // Steps the engine through the one-second load, so frames pass and other pending work runs too.
  // Needs fill and network to be on; otherwise the expectation fails and null is returned. The
  // callback refers to a local, which works because the answer comes before the return.
  std::shared_ptr<gma::RewardedAd> LoadRewarded() {
    std::shared_ptr<gma::RewardedAd> loaded;
    ads.LoadRewardedAd("rewarded-unit", {}, [&](std::shared_ptr<gma::RewardedAd> ad, const auto&) { loaded = ad; });
    headless.RunSeconds(1);
    EXPECT_TRUE(loaded);
    return loaded;
  }

  std::shared_ptr<gma::InterstitialAd> LoadInterstitial() {
    std::shared_ptr<gma::InterstitialAd> loaded;
    ads.LoadInterstitialAd("interstitial-unit", {},
                           [&](std::shared_ptr<gma::InterstitialAd> ad, const auto&) { loaded = ad; });
    headless.RunSeconds(1);
    EXPECT_TRUE(loaded);
    return loaded;
  }

  // Declared before the simulator, so the engine is built first and destroyed last and the
  // simulator always has an engine around it.
  HeadlessEngine headless{TestServices()};
  SimulatedMobileAds ads{SimDelivery::Deterministic};
};

TEST_F(SimulatedMobileAdsTest, LoadsFillAtTheKnownFrameOrFailWithTheNetworksMessage) {
  // errorCode decides the whole expectation: without one the load must bring a showable ad, with
  // one it must bring an error and no ad.
  struct Case {
    const char* name;
    bool fillOfThisKind;
    bool fillOfTheOthers;
    bool network;
    NetworkReachability device;
    std::optional<int> errorCode;
    const char* message;
  };
  // There are two ways to be offline, the simulator's own network flag and the device's
  // reachability, and either alone must give the network error. The row where only the other kinds
  // lack fill shows that fill is kept per kind.
  const Case cases[] = {
      {"fills", true, true, true, kWifi, std::nullopt, ""},
      {"no fill of this kind", false, true, true, kWifi, gma::kErrorCodeNoFill, "No fill."},
      {"only the other kinds without fill", true, false, true, kWifi, std::nullopt, ""},
      {"fills over mobile data", true, true, true, NetworkReachability::ReachableViaCarrierDataNetwork, std::nullopt,
       ""},
      {"the network fails", true, true, false, kWifi, gma::kErrorCodeNetworkError, "Network error."},
      {"the device is offline", true, true, true, NetworkReachability::NotReachable, gma::kErrorCodeNetworkError,
       "Network error."},
  };
  const SimAdFormat kinds[] = {SimAdFormat::Interstitial, SimAdFormat::Rewarded, SimAdFormat::AppOpen};
  for (const Case& c : cases) {
    for (SimAdFormat kind : kinds) {
      SCOPED_TRACE(std::string(c.name) + ", kind " + std::to_string(static_cast<int>(kind)));
      // Sets all three kinds in every round, because settings from the round before are still in
      // force.
      for (SimAdFormat other : kinds) ads.SetFill(other, other == kind ? c.fillOfThisKind : c.fillOfTheOthers);
      ads.SetNetworkReachable(c.network);
      // Changes the device of the running engine, so the simulator must look at reachability for
      // each load and not once at its start.
      headless.engine().device().reachability = c.device;
      LoadOutcome outcome;
      std::uint64_t start = Time::frameCount();
      StartLoad(kind, outcome);
      // One second is 60 frames. After 59 nothing may have arrived, and the next step must
      // deliver, which pins the answer to frame start + 60.
      headless.Step(59);
      EXPECT_FALSE(outcome.delivered) << "the load takes its one second";
      headless.Step(1);
      ASSERT_TRUE(outcome.delivered);
      EXPECT_EQ(outcome.frame, start + 60);
      EXPECT_EQ(outcome.hasAd, !c.errorCode);
      EXPECT_EQ(outcome.canShow, !c.errorCode);
      // An ASSERT, because the lines below read the error whenever the row expects one.
      ASSERT_EQ(outcome.error.has_value(), c.errorCode.has_value());
      if (c.errorCode) {
        EXPECT_EQ(outcome.error->code, *c.errorCode);
        EXPECT_EQ(outcome.error->message, c.message);
        EXPECT_EQ(outcome.error->domain, gma::kErrorDomain);
      }
    }
  }
  // Six rows times three kinds make 18, so failed loads are recorded as well as filled ones.
  EXPECT_EQ(ads.Loads().size(), 18u);
  EXPECT_EQ(ads.Loads().front().adUnitId, "interstitial-unit");
}

TEST_F(SimulatedMobileAdsTest, ARewardedViewGrantsItsRewardOnlyWhenItRunsToTheEnd) {
  struct Case {
    SimShowOutcome outcome;
    // Events are compared twice, after the first frame and after the view has run, so a reward
    // that came too early would be caught.
    std::vector<std::string> atOpening;
    std::vector<std::string> atTheEnd;
  };
  // The paid entry is the value a rewarded ad has when a test sets none.
  const std::vector<std::string> opening = {"opened", "impression", "paid 12000 USD"};
  const Case cases[] = {
      {SimShowOutcome::Complete, opening, {"reward coins", "closed"}},
      {SimShowOutcome::CloseEarly, opening, {"closed"}},
      {SimShowOutcome::FailToShow, {"failed: The ad could not be shown."}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome));
    std::shared_ptr<gma::RewardedAd> ad = LoadRewarded();
    Recorder recorder;
    ad->SetFullScreenContentCallbacks(recorder.FullScreen());
    ad->SetPaidEventCallback(recorder.Paid());
    // Applies to one show only, so it is set again in each round before Show.
    ads.SetNextShowOutcome(SimAdFormat::Rewarded, c.outcome);
    ad->Show(recorder.Reward());
    // Checked before any frame has passed: Show itself uses the ad up, even in the round where
    // showing fails.
    EXPECT_FALSE(ad->CanShowAd()) << "an ad is shown once";
    // Show raises nothing by itself here; one frame delivers the opening events or the failure.
    headless.Step();
    EXPECT_EQ(recorder.events, c.atOpening);
    headless.RunSeconds(1);
    // The recorder keeps adding to one list, so the full expectation is the opening followed by
    // the ending. For FailToShow the ending is empty, so nothing may follow the failure.
    std::vector<std::string> all = c.atOpening;
    all.insert(all.end(), c.atTheEnd.begin(), c.atTheEnd.end());
    EXPECT_EQ(recorder.events, all);
  }
}

TEST_F(SimulatedMobileAdsTest, TheSetOutcomeAppliesToTheNextShowOfItsKindOnly) {
  // Set before the interstitial is shown, so that show is given the chance to use up the outcome
  // by mistake.
  ads.SetNextShowOutcome(SimAdFormat::Rewarded, SimShowOutcome::CloseEarly);
  std::shared_ptr<gma::InterstitialAd> interstitial = LoadInterstitial();
  Recorder other;
  interstitial->SetFullScreenContentCallbacks(other.FullScreen());
  interstitial->Show();
  headless.RunSeconds(1.5);
  // An interstitial that ends early would leave the same list, so the real proof is below: the
  // first rewarded view must still close early.
  EXPECT_EQ(other.events, (std::vector<std::string>{"opened", "impression", "closed"}));

  // The first view closes without its reward. The second has no outcome set and must return to the
  // normal one with "reward coins".
  const std::vector<std::string> expected[] = {{"opened", "impression", "closed"},
                                               {"opened", "impression", "reward coins", "closed"}};
  for (const auto& events : expected) {
    std::shared_ptr<gma::RewardedAd> ad = LoadRewarded();
    Recorder recorder;
    ad->SetFullScreenContentCallbacks(recorder.FullScreen());
    ad->Show(recorder.Reward());
    headless.RunSeconds(1.5);
    EXPECT_EQ(recorder.events, events);
  }
  EXPECT_EQ(ads.ShowCount(SimAdFormat::Rewarded), 2);
}

TEST_F(SimulatedMobileAdsTest, ShowingAnAdAgainFailsAsAlreadyShown) {
  std::shared_ptr<gma::InterstitialAd> ad = LoadInterstitial();
  Recorder recorder;
  ad->SetFullScreenContentCallbacks(recorder.FullScreen());
  ad->Show();
  headless.RunSeconds(1.5);
  // Clears the events of the successful view, so the list below holds only the answer to the
  // second Show.
  recorder.events.clear();
  ad->Show();
  headless.Step();
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"failed: The ad has already been shown."}));
  // The refused show is not counted.
  EXPECT_EQ(ads.ShowCount(SimAdFormat::Interstitial), 1);
}

TEST_F(SimulatedMobileAdsTest, PaidEventsCarryTheConfiguredValueAndClicksAreRecordedWhenTheViewerTaps) {
  // Every field differs from what an unset value would show elsewhere in these tests, such as the
  // USD amounts, so a default slipping through would be noticed.
  ads.SetAdValue(SimAdFormat::Interstitial, gma::AdValue{2500, "EUR", gma::PrecisionType::Precise});
  ads.SetClickOnShow(true);
  std::shared_ptr<gma::InterstitialAd> ad = LoadInterstitial();
  std::optional<gma::AdValue> paid;
  Recorder recorder;
  ad->SetFullScreenContentCallbacks(recorder.FullScreen());
  // Kept apart from the recorder, which is why the event list below has no paid entry.
  ad->SetPaidEventCallback([&](const gma::AdValue& value) { paid = value; });
  ad->Show();
  headless.RunSeconds(1.5);
  ASSERT_TRUE(paid);
  EXPECT_EQ(paid->value, 2500);
  EXPECT_EQ(paid->currencyCode, "EUR");
  EXPECT_EQ(paid->precision, gma::PrecisionType::Precise);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"opened", "impression", "clicked", "closed"}));

  // nullopt turns the paid event off altogether rather than reporting a value of zero.
  ads.SetAdValue(SimAdFormat::Interstitial, std::nullopt);
  // Without the reset, the value from the first view would still be there and fail the last check.
  paid.reset();
  std::shared_ptr<gma::InterstitialAd> unpaid = LoadInterstitial();
  unpaid->SetPaidEventCallback([&](const gma::AdValue& value) { paid = value; });
  unpaid->Show();
  headless.RunSeconds(1.5);
  EXPECT_FALSE(paid) << "no value, no paid event";
}

TEST_F(SimulatedMobileAdsTest, ResponseDetailsNameTheAdSourceOrLeaveItAbsent) {
  // Nothing has been configured yet, so this reads the default details, which do name a source.
  std::optional<gma::ResponseInfo> filled = LoadInterstitial()->GetResponseInfo();
  ASSERT_TRUE(filled && filled->loadedAdapterResponseInfo);
  EXPECT_EQ(filled->loadedAdapterResponseInfo->adSourceName, "AdMob Network");

  gma::ResponseInfo unnamed;
  unnamed.loadedAdapterResponseInfo = gma::AdapterResponseInfo{};
  // Three depths at which the name can be absent: no response details, details without a loaded
  // adapter, and an adapter without a source name. Code that reads the name has to cope with each.
  const std::optional<gma::ResponseInfo> variants[] = {std::nullopt, gma::ResponseInfo{}, unnamed};
  for (const auto& variant : variants) {
    ads.SetResponseInfo(SimAdFormat::Interstitial, variant);
    std::optional<gma::ResponseInfo> info = LoadInterstitial()->GetResponseInfo();
    ASSERT_EQ(info.has_value(), variant.has_value());
    // Only the last variant gets this far; the other two are covered by the has_value comparison.
    if (info && info->loadedAdapterResponseInfo) {
      EXPECT_FALSE(info->loadedAdapterResponseInfo->adSourceName);
    }
  }
}

TEST_F(SimulatedMobileAdsTest, ABannerRecordsOneImpressionPerLoadedAdWhileVisibleAndIsClickedOnlyOnScreen) {
  gma::AdSize size = gma::AdSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(gma::AdSize::FullWidth);
  // The size and position are also recorded by the simulator and compared at the end of the test.
  std::shared_ptr<gma::BannerView> banner = ads.CreateBannerView("banner-unit", size, gma::AdPosition::Bottom);
  Recorder recorder;
  banner->SetCallbacks(recorder.Banner());
  banner->SetPaidEventCallback(recorder.Paid());
  EXPECT_FALSE(banner->GetResponseInfo()) << "no details before an ad has loaded";
  banner->LoadAd({});
  headless.RunSeconds(1);
  // One second covers the load and, because the banner is visible, its impression and paid event
  // as well.
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"loaded", "impression", "paid 200 USD"}));
  EXPECT_TRUE(ads.IsBannerVisible());
  EXPECT_TRUE(banner->GetResponseInfo());

  // Hide, click and show all happen before the next frame, so the single Step below would deliver
  // any event that one of them had wrongly queued.
  banner->Hide();
  ads.ClickBanner();
  banner->Show();
  headless.Step();
  EXPECT_EQ(recorder.events.size(), 3u) << "hidden banners are not clicked; showing again is no new impression";
  // The same call that did nothing while the banner was hidden must now reach the callback.
  ads.ClickBanner();
  headless.Step();
  EXPECT_EQ(recorder.events.back(), "clicked");

  ASSERT_EQ(ads.BannerPlacements().size(), 1u);
  EXPECT_EQ(ads.BannerPlacements()[0].size, size);
  EXPECT_EQ(ads.BannerPlacements()[0].position, gma::AdPosition::Bottom);
}

TEST_F(SimulatedMobileAdsTest, ABannerHiddenBeforeItsAdArrivesRecordsTheImpressionWhenShown) {
  std::shared_ptr<gma::BannerView> banner = ads.CreateBannerView("banner-unit", {}, gma::AdPosition::Top);
  Recorder recorder;
  banner->SetCallbacks(recorder.Banner());
  // Hiding comes before the load, so the ad arrives at a banner nobody can see: it must report
  // "loaded" but hold back its impression.
  banner->Hide();
  banner->LoadAd({});
  headless.RunSeconds(1);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"loaded"}));
  EXPECT_FALSE(ads.IsBannerVisible());
  // The held-back impression is released by Show, without another load.
  banner->Show();
  headless.Step();
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"loaded", "impression"}));
}

TEST_F(SimulatedMobileAdsTest, AReloadReplacesTheAnswerOnItsWayAndADestroyedBannerFallsSilent) {
  std::shared_ptr<gma::BannerView> banner = ads.CreateBannerView("banner-unit", {}, gma::AdPosition::Bottom);
  Recorder recorder;
  banner->SetCallbacks(recorder.Banner());
  // The first load starts without fill, so its answer would be a failure if it were ever
  // delivered.
  ads.SetFill(SimAdFormat::Banner, false);
  banner->LoadAd({});
  headless.RunSeconds(0.5);
  ads.SetFill(SimAdFormat::Banner, true);
  // Replaces the first load half a second in. That one was due at frame 60 and this one is due at
  // frame 90; the run ends there, so a surviving first answer would have shown up as "failed".
  banner->LoadAd({});
  headless.RunSeconds(1);
  EXPECT_EQ(recorder.events, (std::vector<std::string>{"loaded", "impression"}));

  recorder.events.clear();
  // Destroyed with a load under way, and then run past the time the answer was due: neither that
  // answer nor an impression may come through.
  banner->LoadAd({});
  banner->Destroy();
  headless.RunSeconds(1.5);
  EXPECT_TRUE(banner->IsDestroyed());
  EXPECT_TRUE(recorder.events.empty());
  EXPECT_FALSE(ads.IsBannerVisible());
}

TEST_F(SimulatedMobileAdsTest, InitializationCompletesWithReadyAdaptersAndKeepsTheRequestConfiguration) {
  gma::RequestConfiguration configuration;
  configuration.testDeviceIds = {"333422B3F7088CEC57E7E9C24342C760"};
  ads.SetRequestConfiguration(configuration);
  std::optional<gma::InitializationStatus> status;
  ads.Initialize([&](const gma::InitializationStatus& s) { status = s; });
  // Initialisation takes half a second, 30 frames: no status after 29, and one after the next.
  headless.Step(29);
  EXPECT_FALSE(status);
  headless.Step(1);
  ASSERT_TRUE(status);
  // Needed before begin() is dereferenced.
  ASSERT_FALSE(status->adapterStatusMap.empty());
  EXPECT_EQ(status->adapterStatusMap.begin()->second.initializationState, gma::AdapterState::Ready);
  EXPECT_EQ(ads.GetRequestConfiguration().testDeviceIds, configuration.testDeviceIds);
  EXPECT_EQ(ads.InitializeCount(), 1);
}

TEST_F(SimulatedMobileAdsTest, DestroyedAndDroppedAdsRaiseNothingMore) {
  std::shared_ptr<gma::InterstitialAd> destroyed = LoadInterstitial();
  Recorder recorder;
  destroyed->SetFullScreenContentCallbacks(recorder.FullScreen());
  // Show is followed by Destroy with no frame between, so the opening events are still waiting and
  // have to be thrown away.
  destroyed->Show();
  destroyed->Destroy();
  EXPECT_FALSE(destroyed->CanShowAd());

  std::shared_ptr<gma::InterstitialAd> dropped = LoadInterstitial();
  // Both ads report to the same recorder, so the empty list at the end speaks for the two of them.
  dropped->SetFullScreenContentCallbacks(recorder.FullScreen());
  dropped->Show();
  // Gives up the test's only reference while the view is starting. The simulator must neither keep
  // the ad going nor call into it afterwards.
  dropped.reset();
  headless.RunSeconds(2);
  EXPECT_TRUE(recorder.events.empty());
}

// Stands outside the fixture because the simulator has to be destroyed while both the engine and
// the ad are still alive.
TEST(SimulatedMobileAdsLifetime, AdsHeldAfterTheSimulatorIsGoneAreSafeToCall) {
  HeadlessEngine headless{TestServices()};
  auto ads = std::make_unique<SimulatedMobileAds>(SimDelivery::Deterministic);
  std::shared_ptr<gma::InterstitialAd> held;
  ads->LoadInterstitialAd("unit", {}, [&](std::shared_ptr<gma::InterstitialAd> ad, const auto&) { held = ad; });
  headless.RunSeconds(1);
  ASSERT_TRUE(held);
  bool opened = false;
  // Only the opening is watched; the other four callbacks are left empty.
  held->SetFullScreenContentCallbacks({[&] { opened = true; }, {}, {}, {}, {}});
  ads.reset();
  held->Show();
  headless.RunSeconds(2);
  EXPECT_FALSE(opened);
  // With the simulator gone, Show must do nothing at all, which includes not marking the ad as
  // used.
  EXPECT_TRUE(held->CanShowAd()) << "nothing was shown";
}

// The real SDK calls back on a thread of its own; so does the threaded simulator.
TEST(SimulatedMobileAdsThreaded, LoadsAndViewsCallBackOnTheSimulatorsThreadAndItJoinsCleanly) {
  // No engine is created or stepped in this test: the simulator's own thread delivers the
  // callbacks.
  SimulatedMobileAds ads(SimDelivery::Threaded);
  // With both times at zero the test waits only for the thread itself.
  ads.SetLoadDelay(0);
  ads.SetShowDuration(0);
  std::promise<std::shared_ptr<gma::RewardedAd>> loaded;
  std::thread::id loadThread;
  ads.LoadRewardedAd("unit", {}, [&](std::shared_ptr<gma::RewardedAd> ad, const auto&) {
    // Written before set_value, so once the future is ready the main thread can read it without a
    // lock.
    loadThread = std::this_thread::get_id();
    loaded.set_value(ad);
  });
  auto loadedFuture = loaded.get_future();
  ASSERT_EQ(loadedFuture.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  std::shared_ptr<gma::RewardedAd> ad = loadedFuture.get();
  ASSERT_TRUE(ad);

  // Guards eventThreads, which the simulator's thread fills and the test thread reads below.
  std::mutex mutex;
  std::vector<std::thread::id> eventThreads;
  std::promise<void> closed;
  auto note = [&] {
    std::lock_guard lock(mutex);
    eventThreads.push_back(std::this_thread::get_id());
  };
  // The third entry would note a click, but clicks on show are not switched on, so it must not add
  // to the count of four.
  ad->SetFullScreenContentCallbacks({note,
                                     note,
                                     note,
                                     [&] {
                                       note();
                                       // Comes after the note, so when the wait ends the closing
                                       // event has been counted. The reward has to arrive before
                                       // it, or the count below could miss it.
                                       closed.set_value();
                                     },
                                     {}});
  ad->Show([&](const gma::Reward&) { note(); });
  ASSERT_EQ(closed.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);

  EXPECT_EQ(loadThread, ads.DeliveryThreadId());
  EXPECT_NE(loadThread, std::this_thread::get_id());
  std::lock_guard lock(mutex);
  EXPECT_EQ(eventThreads.size(), 4u) << "opened, impression, reward, closed";
  for (std::thread::id id : eventThreads) EXPECT_EQ(id, loadThread);
}

TEST(SimulatedMobileAdsThreaded, DestroyingTheSimulatorMidViewJoinsItsThread) {
  auto ads = std::make_unique<SimulatedMobileAds>(SimDelivery::Threaded);
  ads->SetLoadDelay(0);
  // An hour-long view: destroying the simulator must cut it short, since waiting for its end would
  // hang the test.
  ads->SetShowDuration(3600);
  std::promise<std::shared_ptr<gma::InterstitialAd>> loaded;
  ads->LoadInterstitialAd("unit", {},
                          [&](std::shared_ptr<gma::InterstitialAd> ad, const auto&) { loaded.set_value(ad); });
  auto future = loaded.get_future();
  ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  std::shared_ptr<gma::InterstitialAd> ad = future.get();
  // Atomic because the closing callback would run on the simulator's thread while this one reads
  // the flag.
  std::atomic<bool> closed = false;
  // The opening callbacks are empty, and the simulator has to pass over them when it raises those
  // events.
  ad->SetFullScreenContentCallbacks({{}, {}, {}, [&] { closed = true; }, {}});
  ad->Show();
  // Joins the thread before returning, so no callback can still run when the flag is read.
  ads.reset();
  EXPECT_FALSE(closed);
}

}  // namespace
