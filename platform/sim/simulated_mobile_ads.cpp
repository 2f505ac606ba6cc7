/*
 * Simulates ad loading, showing and clicking for banners and full-screen ads. Settings, records
 * and the scheduler live in one shared Core; a load decides its result from them at once and
 * delivers it after a delay. Full-screen ads are thin handles over a FullScreenState, while a
 * banner view holds its own state. Ads refer to the Core weakly, so one that outlives the
 * simulator does nothing. An ad's mutex and the Core's are taken one after the other, not nested,
 * and receivers run with neither held.
 */
#include "platform/sim/simulated_mobile_ads.h"

#include <cassert>
#include <map>
#include <mutex>
#include <utility>

#include "platform/device/device.h"
#include "platform/scene/engine.h"

// Declared early because Core lists banner views, while the view's own code needs the complete
// Core.
class SimBannerView;

namespace {

constexpr SimAdFormat kAllFormats[] = {SimAdFormat::Banner, SimAdFormat::Interstitial, SimAdFormat::Rewarded,
                                       SimAdFormat::AppOpen};

// The adapter that filled the ad appears twice, as the loaded one and as the only entry in the
// list of responses.
gma::ResponseInfo AdMobFilled(const std::string& responseId) {
  gma::AdapterResponseInfo adapter;
  adapter.adapterClassName = "com.google.ads.mediation.admob.AdMobAdapter";
  adapter.adSourceName = "AdMob Network";
  adapter.latencyMillis = 120;
  gma::ResponseInfo info;
  info.responseId = responseId;
  info.mediationAdapterClassName = adapter.adapterClassName;
  info.loadedAdapterResponseInfo = adapter;
  info.adapterResponses = {adapter};
  return info;
}

// Micros are millionths of the currency unit: 12000 micros are 0.012 USD.
gma::AdValue UsdEstimate(std::int64_t micros) { return {micros, "USD", gma::PrecisionType::Estimated}; }

gma::LoadAdError MakeLoadError(int code, std::string message) {
  gma::LoadAdError error;
  error.code = code;
  error.domain = gma::kErrorDomain;
  error.message = std::move(message);
  return error;
}

gma::AdError MakeAdError(int code, std::string message) { return {code, gma::kErrorDomain, std::move(message)}; }

// The device's network is read where it may be: on the main thread (loads normally start there).
bool DeviceOffline() {
  // The thread is tested first, so the engine is not touched from elsewhere. Off the main thread a
  // load counts as online unless SetNetworkReachable(false) was called.
  return Engine::IsMainThread() && Engine::Current().device().reachability == NetworkReachability::NotReachable;
}

}  // namespace

struct SimulatedMobileAds::Core {
  explicit Core(SimDelivery delivery) : scheduler(delivery) {
    // The loop gives each format an entry because LoadFailure reads fill with at(), which throws
    // on a missing key.
    for (SimAdFormat format : kAllFormats) {
      fill[format] = true;
      responseInfo[format] = AdMobFilled("sim-response-" + std::to_string(static_cast<int>(format)));
    }
    adValue[SimAdFormat::Banner] = UsdEstimate(200);
    adValue[SimAdFormat::Interstitial] = UsdEstimate(1500);
    adValue[SimAdFormat::Rewarded] = UsdEstimate(12000);
    adValue[SimAdFormat::AppOpen] = UsdEstimate(3000);
  }

  // What a load decides when it is made; called under the lock.
  std::optional<gma::LoadAdError> LoadFailure(SimAdFormat format, bool deviceOffline) const {
    // The network comes before the fill: with both switched off, the load reports a network error.
    if (!networkReachable || deviceOffline) return MakeLoadError(gma::kErrorCodeNetworkError, "Network error.");
    if (!fill.at(format)) return MakeLoadError(gma::kErrorCodeNoFill, "No fill.");
    return std::nullopt;
  }

  // Guards the settings and records below. The scheduler does its own locking and is used after
  // this mutex is released.
  mutable std::mutex mutex;
  double initializationDelay = 0.5;
  double loadDelay = 1.0;
  double showDuration = 1.0;
  bool networkReachable = true;
  bool clickOnShow = false;
  SimAdViewer viewer;
  std::map<SimAdFormat, bool> fill;
  // One-shot: Show erases the entry it uses, and without an entry the outcome is Complete.
  std::map<SimAdFormat, SimShowOutcome> nextOutcome;
  // An empty optional means the ad shows without a paid event.
  std::map<SimAdFormat, std::optional<gma::AdValue>> adValue;
  std::map<SimAdFormat, std::optional<gma::ResponseInfo>> responseInfo;
  gma::Reward reward{"coins", 10};
  gma::RequestConfiguration requestConfiguration;
  int initializeCount = 0;
  std::vector<SimAdLoad> loads;
  std::map<SimAdFormat, int> shows;
  std::vector<SimBannerPlacement> placements;
  // Weak, so that the list does not keep a view alive after its owner lets go.
  std::vector<std::weak_ptr<SimBannerView>> banners;
  // Declared last and so destroyed first, while the state that its work may use still exists.
  SimScheduler scheduler;
};

namespace {

using Core = SimulatedMobileAds::Core;

// The state of one loaded full-screen ad, shared by the ad handed out and the events scheduled for it.
class FullScreenState : public std::enable_shared_from_this<FullScreenState> {
 public:
  FullScreenState(std::weak_ptr<Core> core, SimAdFormat format, std::string adUnitId,
                  std::optional<gma::ResponseInfo> info, gma::Reward reward)
      : core_(std::move(core)),
        format_(format),
        adUnitId_(std::move(adUnitId)),
        info_(std::move(info)),
        reward_(std::move(reward)) {}

  bool CanShow() const {
    std::lock_guard lock(mutex_);
    return canShow_ && !destroyed_;
  }
  void SetCallbacks(gma::FullScreenContentCallbacks callbacks) {
    std::lock_guard lock(mutex_);
    callbacks_ = std::move(callbacks);
  }
  void SetPaid(gma::PaidEventCallback paid) {
    std::lock_guard lock(mutex_);
    paid_ = std::move(paid);
  }
  const std::string& adUnitId() const { return adUnitId_; }
  const std::optional<gma::ResponseInfo>& info() const { return info_; }
  const gma::Reward& reward() const { return reward_; }
  // Work already scheduled is not cancelled. It still runs, finds destroyed_ set and calls no
  // receiver.
  void Destroy() {
    std::lock_guard lock(mutex_);
    destroyed_ = true;
    canShow_ = false;
  }

  // Uses up the ad, takes the settings for this show, and schedules either one failure or the
  // opening events followed by the closing. Calling it on a destroyed ad does nothing.
  void Show(gma::RewardCallback onReward) {
    std::shared_ptr<Core> core = core_.lock();
    if (!core) return;
    bool showable = false;
    {
      std::lock_guard lock(mutex_);
      if (destroyed_) return;
      showable = canShow_;
      // Read and cleared under one lock, so of two simultaneous calls only one can show the ad. A
      // show that goes on to fail uses the ad up as well.
      canShow_ = false;
    }
    SimShowOutcome outcome = SimShowOutcome::Complete;
    bool click = false;
    double duration = 0;
    SimAdViewer viewer;
    std::optional<gma::AdValue> value;
    {
      std::lock_guard lock(core->mutex);
      // A repeated show neither counts nor consumes the prepared outcome, which stays for the next
      // fresh ad. A FailToShow outcome does count, as it is looked at only later.
      if (showable) {
        auto next = core->nextOutcome.find(format_);
        if (next != core->nextOutcome.end()) {
          outcome = next->second;
          core->nextOutcome.erase(next);
        }
        ++core->shows[format_];
      }
      click = core->clickOnShow;
      duration = core->showDuration;
      viewer = core->viewer;
      value = core->adValue[format_];
    }
    // The scheduled work shares ownership of the state, so it stays valid even if the ad object is
    // released first.
    auto self = shared_from_this();
    if (!showable) {
      core->scheduler.Schedule(0, [self] {
        self->Fire(&gma::FullScreenContentCallbacks::onAdFullScreenContentFailed,
                   MakeAdError(gma::kErrorCodeAdAlreadyUsed, "The ad has already been shown."));
      });
      return;
    }
    if (outcome == SimShowOutcome::FailToShow) {
      core->scheduler.Schedule(0, [self] {
        self->Fire(&gma::FullScreenContentCallbacks::onAdFullScreenContentFailed,
                   MakeAdError(gma::kErrorCodeInternalError, "The ad could not be shown."));
      });
      return;
    }
    // One piece of work sends these in a fixed order, with no other scheduled work in between. A
    // receiver that destroys the ad on opening silences the rest, since Fire and FirePaid check
    // again.
    core->scheduler.Schedule(0, [self, value, click] {
      self->Fire(&gma::FullScreenContentCallbacks::onAdFullScreenContentOpened);
      self->Fire(&gma::FullScreenContentCallbacks::onAdImpressionRecorded);
      if (value) self->FirePaid(*value);
      if (click) self->Fire(&gma::FullScreenContentCallbacks::onAdClicked);
    });
    // Worked out before onReward is moved away below. Interstitial and app-open ads pass an empty
    // callback, so this is false for them even when the outcome is Complete.
    bool rewarded = outcome == SimShowOutcome::Complete && onReward;
    if (viewer) {
      // The viewer may keep finish for as long as it likes; a weak reference stops that from
      // keeping the simulator's state alive.
      std::weak_ptr<Core> weakCore = core;
      auto finish = [self, weakCore, rewarded, onReward = std::move(onReward)](bool watched) {
        std::shared_ptr<Core> alive = weakCore.lock();
        if (!alive) return;
        // The viewer's answer takes another trip through the scheduler. With outcome Complete and
        // watched false, paid is false and only the closed event follows.
        alive->scheduler.Schedule(0, [self, paid = rewarded && watched, onReward] {
          if (paid && !self->IsDestroyed()) onReward(self->reward_);
          self->Fire(&gma::FullScreenContentCallbacks::onAdFullScreenContentClosed);
        });
      };
      // Scheduled after the opening events with the same zero delay, so it runs after them. The
      // viewer decides when the ad ends; duration is only handed to it.
      core->scheduler.Schedule(
          0, [viewer, format = format_, duration, finish = std::move(finish)] { viewer(format, duration, finish); });
      return;
    }
    // Without a viewer time alone ends the ad: with the default of 1.0 it closes one second after
    // the show, the reward coming just before the closed event.
    core->scheduler.Schedule(duration, [self, rewarded, onReward = std::move(onReward)] {
      if (rewarded && !self->IsDestroyed()) onReward(self->reward_);
      self->Fire(&gma::FullScreenContentCallbacks::onAdFullScreenContentClosed);
    });
  }

 private:
  // The reward callback is not among callbacks_, so Fire's check does not cover it and the work
  // asks here first.
  bool IsDestroyed() const {
    std::lock_guard lock(mutex_);
    return destroyed_;
  }

  // Receivers run outside the lock: they may call back into the ad.
  template <class Fn, class... Args>
  void Fire(Fn gma::FullScreenContentCallbacks::*member, const Args&... args) {
    Fn callback;
    {
      std::lock_guard lock(mutex_);
      if (destroyed_) return;
      callback = callbacks_.*member;
    }
    if (callback) callback(args...);
  }

  // The paid callback is stored apart from the content callbacks, so it needs this counterpart of
  // Fire.
  void FirePaid(const gma::AdValue& value) {
    gma::PaidEventCallback paid;
    {
      std::lock_guard lock(mutex_);
      if (destroyed_) return;
      paid = paid_;
    }
    if (paid) paid(value);
  }

  std::weak_ptr<Core> core_;
  const SimAdFormat format_;
  const std::string adUnitId_;
  const std::optional<gma::ResponseInfo> info_;
  // Fixed when the load was requested, so GetRewardItem and the reward paid out agree even if
  // SetReward is called in between.
  const gma::Reward reward_;
  mutable std::mutex mutex_;
  bool canShow_ = true;
  bool destroyed_ = false;
  gma::FullScreenContentCallbacks callbacks_;
  gma::PaidEventCallback paid_;
};

// The handle given to the game. It implements what the SDK's full-screen ad types have in common
// and leaves the work to the shared state; the derived classes add only Show and, for rewarded
// ads, the reward.
template <class Base>
class SimFullScreenAd : public Base {
 public:
  explicit SimFullScreenAd(std::shared_ptr<FullScreenState> state) : state_(std::move(state)) {}
  // An ad nobody holds any more is gone, like the native ad behind it.
  ~SimFullScreenAd() override { state_->Destroy(); }

  bool CanShowAd() const override { return state_->CanShow(); }
  void SetFullScreenContentCallbacks(gma::FullScreenContentCallbacks callbacks) override {
    state_->SetCallbacks(std::move(callbacks));
  }
  void SetPaidEventCallback(gma::PaidEventCallback callback) override { state_->SetPaid(std::move(callback)); }
  std::string GetAdUnitID() const override { return state_->adUnitId(); }
  std::optional<gma::ResponseInfo> GetResponseInfo() const override { return state_->info(); }
  void Destroy() override { state_->Destroy(); }

 protected:
  std::shared_ptr<FullScreenState> state_;
};

class SimInterstitialAd final : public SimFullScreenAd<gma::InterstitialAd> {
 public:
  using SimFullScreenAd::SimFullScreenAd;
  // The empty callback tells the state that there is no reward to pay.
  void Show() override { state_->Show({}); }
};

class SimAppOpenAd final : public SimFullScreenAd<gma::AppOpenAd> {
 public:
  using SimFullScreenAd::SimFullScreenAd;
  void Show() override { state_->Show({}); }
};

class SimRewardedAd final : public SimFullScreenAd<gma::RewardedAd> {
 public:
  using SimFullScreenAd::SimFullScreenAd;
  void Show(gma::RewardCallback onUserEarnedReward) override { state_->Show(std::move(onUserEarnedReward)); }
  gma::Reward GetRewardItem() const override { return state_->reward(); }
};

// The result is decided at the request and delivered after the load delay. With a delay of 1.0 s,
// a SetFill(format, false) made half a second into the wait does not change this load, only the
// next.
template <class Ad, class SimAd>
void LoadFullScreen(const std::shared_ptr<Core>& core, SimAdFormat format, const std::string& adUnitId,
                    gma::AdLoadCallback<Ad> onLoaded) {
  assert(onLoaded && "a load needs its callback");
  std::optional<gma::LoadAdError> error;
  std::optional<gma::ResponseInfo> info;
  gma::Reward reward;
  double delay = 0;
  // Asked before the lock, so the mutex is not held during a call into the engine.
  bool offline = DeviceOffline();
  {
    std::lock_guard lock(core->mutex);
    // Recorded before the result is known, so failed loads are in the list too.
    core->loads.push_back({format, adUnitId});
    error = core->LoadFailure(format, offline);
    info = core->responseInfo[format];
    reward = core->reward;
    delay = core->loadDelay;
  }
  // The Core owns the scheduler that holds this work; a strong reference inside it would make a
  // cycle.
  std::weak_ptr<Core> weakCore = core;
  core->scheduler.Schedule(delay, [weakCore, format, adUnitId, error, info, reward, onLoaded = std::move(onLoaded)] {
    if (error) {
      onLoaded(nullptr, error);
      return;
    }
    // The ad is created on delivery. If the receiver does not keep the pointer, the handle's
    // destructor destroys the ad as soon as the callback is over.
    auto state = std::make_shared<FullScreenState>(weakCore, format, adUnitId, info, reward);
    onLoaded(std::make_shared<SimAd>(state), std::nullopt);
  });
}

}  // namespace

// A banner view; its load generation makes a reload replace an answer still on its way.
class SimBannerView final : public gma::BannerView, public std::enable_shared_from_this<SimBannerView> {
 public:
  SimBannerView(std::weak_ptr<Core> core, std::string adUnitId)
      : core_(std::move(core)), adUnitId_(std::move(adUnitId)) {}
  ~SimBannerView() override { Destroy(); }

  void SetCallbacks(gma::BannerViewCallbacks callbacks) override {
    std::lock_guard lock(mutex_);
    callbacks_ = std::move(callbacks);
  }
  void SetPaidEventCallback(gma::PaidEventCallback callback) override {
    std::lock_guard lock(mutex_);
    paid_ = std::move(callback);
  }

  void LoadAd(const gma::AdRequest&) override {
    std::shared_ptr<Core> core = core_.lock();
    if (!core) return;
    int generation = 0;
    {
      std::lock_guard lock(mutex_);
      if (destroyed_) return;
      // Two quick loads get generations 1 and 2. When the first answer arrives, 1 no longer
      // matches 2 and FinishLoad drops it, so only the second reaches the receiver.
      generation = ++generation_;
    }
    std::optional<gma::LoadAdError> error;
    std::optional<gma::ResponseInfo> info;
    double delay = 0;
    bool offline = DeviceOffline();
    {
      std::lock_guard lock(core->mutex);
      core->loads.push_back({SimAdFormat::Banner, adUnitId_});
      error = core->LoadFailure(SimAdFormat::Banner, offline);
      info = core->responseInfo[SimAdFormat::Banner];
      delay = core->loadDelay;
    }
    // Holds the view until its answer has been handled, even if the owner has let go; call Destroy
    // to silence it sooner.
    auto self = shared_from_this();
    core->scheduler.Schedule(delay, [self, generation, error, info] { self->FinishLoad(generation, error, info); });
  }

  void Show() override {
    bool impression = false;
    {
      std::lock_guard lock(mutex_);
      if (destroyed_) return;
      visible_ = true;
      // Before a load has finished there is nothing to count; FinishLoad records the impression
      // later if the view is still visible.
      impression = loaded_ && !impressed_;
    }
    if (!impression) return;
    if (std::shared_ptr<Core> core = core_.lock()) {
      auto self = shared_from_this();
      // RecordImpression checks the state again, because Hide or Destroy may come before this work
      // runs.
      core->scheduler.Schedule(0, [self] { self->RecordImpression(); });
    }
  }

  void Hide() override {
    std::lock_guard lock(mutex_);
    visible_ = false;
  }

  void Destroy() override {
    std::lock_guard lock(mutex_);
    destroyed_ = true;
    visible_ = false;
  }

  bool IsDestroyed() const override {
    std::lock_guard lock(mutex_);
    return destroyed_;
  }

  std::string GetAdUnitID() const override { return adUnitId_; }

  std::optional<gma::ResponseInfo> GetResponseInfo() const override {
    std::lock_guard lock(mutex_);
    // After a failed reload info_ still holds the earlier ad's data, so loaded_ decides whether it
    // is returned.
    return loaded_ ? info_ : std::nullopt;
  }

  bool IsShowingAd() const {
    std::lock_guard lock(mutex_);
    return loaded_ && visible_ && !destroyed_;
  }

  void Click() {
    // Visibility is judged at the click. Hiding the banner before the work runs does not take the
    // click back, but destroying it does.
    if (!IsShowingAd()) return;
    if (std::shared_ptr<Core> core = core_.lock()) {
      auto self = shared_from_this();
      core->scheduler.Schedule(0, [self] { self->Fire(&gma::BannerViewCallbacks::onAdClicked); });
    }
  }

 private:
  void FinishLoad(int generation, const std::optional<gma::LoadAdError>& error,
                  const std::optional<gma::ResponseInfo>& info) {
    {
      std::lock_guard lock(mutex_);
      if (destroyed_ || generation != generation_) return;
      loaded_ = !error;
      // A new ad earns an impression of its own. A failed reload clears loaded_ above, so the view
      // no longer counts as showing an ad.
      impressed_ = false;
      if (!error) info_ = info;
    }
    if (error) {
      Fire(&gma::BannerViewCallbacks::onBannerAdLoadFailed, *error);
      return;
    }
    Fire(&gma::BannerViewCallbacks::onBannerAdLoaded);
    // Follows the loaded event, whose receiver may have hidden or destroyed the view. A hidden
    // view records nothing now; the next Show schedules the impression.
    RecordImpression();
  }

  // Once per loaded ad, when it is on screen.
  void RecordImpression() {
    std::shared_ptr<Core> core = core_.lock();
    if (!core) return;
    std::function<void()> impression;
    gma::PaidEventCallback paid;
    {
      std::lock_guard lock(mutex_);
      if (destroyed_ || !loaded_ || !visible_ || impressed_) return;
      // Set under the same lock as the check, so two Show calls that each scheduled this work
      // still count one impression.
      impressed_ = true;
      impression = callbacks_.onAdImpressionRecorded;
      paid = paid_;
    }
    std::optional<gma::AdValue> value;
    {
      std::lock_guard lock(core->mutex);
      value = core->adValue[SimAdFormat::Banner];
    }
    if (impression) impression();
    if (value && paid) paid(*value);
  }

  template <class Fn, class... Args>
  void Fire(Fn gma::BannerViewCallbacks::*member, const Args&... args) {
    Fn callback;
    {
      std::lock_guard lock(mutex_);
      if (destroyed_) return;
      callback = callbacks_.*member;
    }
    if (callback) callback(args...);
  }

  std::weak_ptr<Core> core_;
  const std::string adUnitId_;
  mutable std::mutex mutex_;
  int generation_ = 0;
  bool loaded_ = false;
  // Visible from the start, so a loaded banner is on screen without a call to Show.
  bool visible_ = true;
  bool impressed_ = false;
  bool destroyed_ = false;
  std::optional<gma::ResponseInfo> info_;
  gma::BannerViewCallbacks callbacks_;
  gma::PaidEventCallback paid_;
};

SimulatedMobileAds::SimulatedMobileAds(SimDelivery delivery) : core_(std::make_shared<Core>(delivery)) {}

// Running work can hold the Core for a moment. Without this stop, the last reference could be
// released on the scheduler's own thread, which cannot join itself.
SimulatedMobileAds::~SimulatedMobileAds() { core_->scheduler.Shutdown(); }

void SimulatedMobileAds::SetRequestConfiguration(const gma::RequestConfiguration& configuration) {
  std::lock_guard lock(core_->mutex);
  core_->requestConfiguration = configuration;
}

gma::RequestConfiguration SimulatedMobileAds::GetRequestConfiguration() const {
  std::lock_guard lock(core_->mutex);
  return core_->requestConfiguration;
}

void SimulatedMobileAds::Initialize(gma::InitializationCallback onComplete) {
  double delay = 0;
  {
    // Repeated calls are not merged: each adds to the count and gets its own completion.
    std::lock_guard lock(core_->mutex);
    ++core_->initializeCount;
    delay = core_->initializationDelay;
  }
  gma::InitializationStatus status;
  status.adapterStatusMap["com.google.android.gms.ads.MobileAds"] = {gma::AdapterState::Ready, "", 40};
  core_->scheduler.Schedule(delay, [status, onComplete = std::move(onComplete)] {
    // An empty callback is accepted here, unlike in the full-screen loads, which assert that they
    // have one.
    if (onComplete) onComplete(status);
  });
}

std::shared_ptr<gma::BannerView> SimulatedMobileAds::CreateBannerView(const std::string& adUnitId,
                                                                      const gma::AdSize& size,
                                                                      gma::AdPosition position) {
  auto banner = std::make_shared<SimBannerView>(core_, adUnitId);
  std::lock_guard lock(core_->mutex);
  // Placements are a lasting record, kept after the view is gone. The list of views is pruned of
  // expired ones on the next line before the new one joins.
  core_->placements.push_back({adUnitId, size, position});
  std::erase_if(core_->banners, [](const std::weak_ptr<SimBannerView>& weak) { return weak.expired(); });
  core_->banners.push_back(banner);
  return banner;
}

void SimulatedMobileAds::LoadInterstitialAd(const std::string& adUnitId, const gma::AdRequest&,
                                            gma::AdLoadCallback<gma::InterstitialAd> onLoaded) {
  LoadFullScreen<gma::InterstitialAd, SimInterstitialAd>(core_, SimAdFormat::Interstitial, adUnitId,
                                                         std::move(onLoaded));
}

void SimulatedMobileAds::LoadRewardedAd(const std::string& adUnitId, const gma::AdRequest&,
                                        gma::AdLoadCallback<gma::RewardedAd> onLoaded) {
  LoadFullScreen<gma::RewardedAd, SimRewardedAd>(core_, SimAdFormat::Rewarded, adUnitId, std::move(onLoaded));
}

void SimulatedMobileAds::LoadAppOpenAd(const std::string& adUnitId, const gma::AdRequest&,
                                       gma::AdLoadCallback<gma::AppOpenAd> onLoaded) {
  LoadFullScreen<gma::AppOpenAd, SimAppOpenAd>(core_, SimAdFormat::AppOpen, adUnitId, std::move(onLoaded));
}

void SimulatedMobileAds::SetInitializationDelay(double seconds) {
  std::lock_guard lock(core_->mutex);
  core_->initializationDelay = seconds;
}

void SimulatedMobileAds::SetLoadDelay(double seconds) {
  std::lock_guard lock(core_->mutex);
  core_->loadDelay = seconds;
}

void SimulatedMobileAds::SetShowDuration(double seconds) {
  std::lock_guard lock(core_->mutex);
  core_->showDuration = seconds;
}

void SimulatedMobileAds::SetFill(SimAdFormat format, bool fill) {
  std::lock_guard lock(core_->mutex);
  core_->fill[format] = fill;
}

void SimulatedMobileAds::SetNetworkReachable(bool reachable) {
  std::lock_guard lock(core_->mutex);
  core_->networkReachable = reachable;
}

void SimulatedMobileAds::SetNextShowOutcome(SimAdFormat format, SimShowOutcome outcome) {
  // Only full-screen shows read nextOutcome, so an entry for banners would stay unused.
  assert(format != SimAdFormat::Banner && "banners are not shown full screen");
  std::lock_guard lock(core_->mutex);
  // There is one slot per format: a second call before the next show replaces the first.
  core_->nextOutcome[format] = outcome;
}

// An empty viewer brings back the timed ending after the show duration. A show already under way
// keeps the viewer it copied.
void SimulatedMobileAds::SetViewer(SimAdViewer viewer) {
  std::lock_guard lock(core_->mutex);
  core_->viewer = std::move(viewer);
}

void SimulatedMobileAds::SetClickOnShow(bool click) {
  std::lock_guard lock(core_->mutex);
  core_->clickOnShow = click;
}

void SimulatedMobileAds::SetAdValue(SimAdFormat format, std::optional<gma::AdValue> value) {
  std::lock_guard lock(core_->mutex);
  core_->adValue[format] = std::move(value);
}

void SimulatedMobileAds::SetResponseInfo(SimAdFormat format, std::optional<gma::ResponseInfo> info) {
  std::lock_guard lock(core_->mutex);
  core_->responseInfo[format] = std::move(info);
}

void SimulatedMobileAds::SetReward(gma::Reward reward) {
  std::lock_guard lock(core_->mutex);
  core_->reward = std::move(reward);
}

void SimulatedMobileAds::ClickBanner() {
  std::vector<std::weak_ptr<SimBannerView>> banners;
  {
    std::lock_guard lock(core_->mutex);
    // Copied so that the views are asked without the Core's mutex. If several banners are on
    // screen, each gets a click.
    banners = core_->banners;
  }
  for (auto& weak : banners) {
    if (std::shared_ptr<SimBannerView> banner = weak.lock()) banner->Click();
  }
}

int SimulatedMobileAds::InitializeCount() const {
  std::lock_guard lock(core_->mutex);
  return core_->initializeCount;
}

std::vector<SimAdLoad> SimulatedMobileAds::Loads() const {
  std::lock_guard lock(core_->mutex);
  return core_->loads;
}

int SimulatedMobileAds::ShowCount(SimAdFormat format) const {
  std::lock_guard lock(core_->mutex);
  auto found = core_->shows.find(format);
  // A format has no entry until its first full-screen show, hence the zero. Banners are not
  // counted here.
  return found == core_->shows.end() ? 0 : found->second;
}

bool SimulatedMobileAds::IsBannerVisible() const {
  std::vector<std::weak_ptr<SimBannerView>> banners;
  {
    std::lock_guard lock(core_->mutex);
    banners = core_->banners;
  }
  for (auto& weak : banners) {
    // The locked pointer keeps the view alive while it is asked; views already gone are skipped.
    std::shared_ptr<SimBannerView> banner = weak.lock();
    if (banner && banner->IsShowingAd()) return true;
  }
  return false;
}

std::vector<SimBannerPlacement> SimulatedMobileAds::BannerPlacements() const {
  std::lock_guard lock(core_->mutex);
  return core_->placements;
}

// Compare it with std::this_thread::get_id() inside a callback to check where threaded delivery
// ran.
std::thread::id SimulatedMobileAds::DeliveryThreadId() const { return core_->scheduler.threadId(); }
