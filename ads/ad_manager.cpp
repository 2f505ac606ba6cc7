/*
 * Three constant tables describe the interstitial, the rewarded video and the offerwall, and
 * shared helpers take each format along one path. A request passes its switch and limits, then a
 * ready ad is shown; otherwise a load is asked for, unless a substitute takes its place.
 * AdmobManager reports back through the methods ending in Event, which record analytics, note when
 * the last ad ended, answer a waiting rewarded caller and start the next load. Loads do nothing
 * until ProcessWorking has marked the module initialized. ProcessDelayUpdate follows up failed
 * loads, and UseClass starts the pacing clock on first use.
 */
#include "ads/ad_manager.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <exception>
#include <utility>

#include "ads/admob_manager.h"
#include "analytics/constants.h"
#include "analytics/game_analytics.h"
#include "analytics/game_remote_config.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/scene/engine.h"
#include "toolkit/app_manager.h"
#include "toolkit/app_utils.h"
#include "toolkit/tasks.h"
#include "toolkit/tasks_extensions.h"
#include "toolkit/timeout_error.h"

namespace Velmora {

using namespace std::string_literals;

Ref<AdManager> AdManager::Instance;
int AdManager::_numAttempts = 0;
// Upper limit for the count SdkInitAttempt keeps: SdkInitFailedEvent tries again while fewer
// attempts than this have been counted.
int AdManager::_maxInitAttempts = 3;
bool AdManager::_inAdViewScene = false;
// Raised by DisplayBanner and lowered by HideBanner; while it is down, ProcessDelayUpdate keeps
// asking for a banner.
bool AdManager::_inBannerScene = false;
// The request ShowRewardedVideoAsync is waiting on: true once the ad has ended, false when it
// failed to show or a newer request took over.
std::optional<TaskCompletionSource<bool>> AdManager::_tscAdShow;
// Completed with true by the reward notification, which may come before or after the ad has
// closed.
std::optional<TaskCompletionSource<bool>> AdManager::_tscAdRewarded;
// A single slot: a new rewarded request replaces a callback that is still pending.
AdManager::RewardedCallback AdManager::_callBackRewarded;
double AdManager::lastADTime = 0;
// Interstitial requests counted since the last one that got past the pacing check in
// ShowInterstitial.
int AdManager::_interstitialChance = 0;
// Points into the settings asset, so the switches UpdateRemoteConfig writes through it change the
// asset's own item.
std::shared_ptr<AdSettingItem> AdManager::_currentSetting;

namespace {

using Statistical = Constants::Statistical;
using RemoteKeys = Constants::RemoteConfig;

// How long ShowRewardedVideoAsync still waits for the reward after the ad has ended, as the two
// notifications have no assumed order.
constexpr std::chrono::seconds kRewardWait{1};
// Coming back from a full-screen ad can look like a return to the app; a return this soon after an
// ad ended brings no offerwall.
constexpr double kOfferwallAfterAdSeconds = 5;

// Lowered by ResetClass so that the next UseClass sets the pacing clock again.
bool classUsed = false;
// The app went to the background and has not had focus since: the next focus is a return to the foreground.
bool wentToBackground = false;

// A format whose load failed is tried again on the minute tick, after 1, 2, 4 … minutes (at most
// kLongestRetryMinutes) while it has no ad to show; an ad that loads starts the count over.
constexpr int kLongestRetryMinutes = 32;

// One pair of counters per format: LoadFailed starts or lengthens the wait, ProcessDelayUpdate
// counts it down through Due, and Showed clears it.
struct LoadRetry {
  int waitMinutes = 0;  // 0: no failed load to follow up
  // Ticks still to pass before the next load; it drops below zero while a load that was asked for
  // stays unanswered.
  int minutesLeft = 0;

  // Each failure doubles the wait: 1, 2, 4, 8, 16, 32, and then 32 again because min cuts 64 down.
  // The countdown restarts from the full new wait.
  void Failed() {
    waitMinutes = waitMinutes == 0 ? 1 : std::min(waitMinutes * 2, kLongestRetryMinutes);
    minutesLeft = waitMinutes;
  }
  void Succeeded() { waitMinutes = minutesLeft = 0; }
  // One minute tick: whether the format should be loaded again now.
  bool Due(bool hasAd) {
    // Without this check an idle counter would drop below zero on the first tick and ask for a
    // load although none had failed.
    if (waitMinutes == 0) return false;
    if (hasAd) {
      Succeeded();
      return false;
    }
    // With waitMinutes at 2, the first tick leaves 1 and answers no, the second leaves 0 and
    // answers yes. waitMinutes itself is kept, so another failure goes on to 4. If no answer has
    // come by the next tick, the count goes below zero and the load is asked for again.
    return --minutesLeft <= 0;
  }
};

// Kept outside the constant format tables, which only refer to them, so that ResetClass can clear
// all three together.
LoadRetry interstitialRetry;
LoadRetry rewardedRetry;
LoadRetry offerwallRetry;

// lastADTime and every difference taken from it must use this same clock.
double Now() { return Engine::Current().device().LocalNowSeconds(); }

// Run by the engine once UseClass has registered it. A new static that carries state between calls
// needs a line here, or its value leaks into the next engine.
void ResetClass() {
  AdManager::_numAttempts = 0;
  AdManager::_inAdViewScene = false;
  AdManager::_inBannerScene = false;
  AdManager::_tscAdShow.reset();
  AdManager::_tscAdRewarded.reset();
  AdManager::_callBackRewarded = nullptr;
  AdManager::lastADTime = 0;
  AdManager::_interstitialChance = 0;
  AdManager::_currentSetting.reset();
  classUsed = false;
  wentToBackground = false;
  interstitialRetry = rewardedRetry = offerwallRetry = LoadRetry{};
}

// The pacing clock starts when the class is first used; every engine (every test) starts afresh.
void UseClass() {
  // The initializer of a function-local static runs once per process, so one reset is registered
  // however many engines follow.
  static const bool resetRegistered = [] {
    Engine::RegisterStaticReset(ResetClass);
    return true;
  }();
  (void)resetRegistered;
  if (classUsed) return;
  classUsed = true;
  // Treats the first use as if an ad had just ended, so the interstitial cooldown also covers the
  // start of the session.
  AdManager::lastADTime = Now();
}

// Only Google Mobile Ads has a binding; with any other network every binding call is skipped.
bool HasBinding() {
  std::shared_ptr<AppSettings> settings = AppUtils::AppSettingsInstance();
  return settings && settings->currentMediation == AdsMediation::GOOGLEADMOB;
}

// Without the settings asset nothing about ads can be decided; each call the app makes says so once.
bool SettingsMissing() {
  if (AppUtils::AppSettingsInstance()) return false;
  Log::Error("[AdManager] AppSettings not found: no ad is loaded or shown");
  return true;
}

// The switch has no default case: a value outside the enumerators leaves it and gets the fallback
// name below.
const char* PlatformName(Platform platform) {
  switch (platform) {
    case Platform::PREINSTALLED: return "PREINSTALLED";
    case Platform::GOOGLEPLAY: return "GOOGLEPLAY";
    case Platform::APPSTORE: return "APPSTORE";
    case Platform::THIRDAPPSTORE: return "THIRDAPPSTORE";
  }
  return "GOOGLEPLAY";
}

const char* MediationName(AdsMediation mediation) {
  switch (mediation) {
    case AdsMediation::IRONSOURCE: return "IRONSOURCE";
    case AdsMediation::GOOGLEADMOB: return "GOOGLEADMOB";
    case AdsMediation::APPLOVIN: return "APPLOVIN";
  }
  return "IRONSOURCE";
}

// Supplies the network state for a failed SDK start; failed loads and shows report
// AppUtils::NetworkStatus instead.
const char* ReachabilityName() {
  switch (Engine::Current().device().reachability) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
  }
  return "NotReachable";
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// The selected mediation is the index into the current group's list. An index past the end makes
// at() throw, which is logged and turned into none, so callers only have to test the pointer.
std::shared_ptr<AdSettingItem> ResolveSetting() {
  std::shared_ptr<AppSettings> settings = AppUtils::AppSettingsInstance();
  if (!settings) return nullptr;
  try {
    AdSettingGroup& group = settings->GetCurrentAdSettingGroup();
    AdSettingItem& item = group.list.at(static_cast<std::size_t>(settings->currentMediation));
    // Shares the settings' lifetime: the item is a part of the asset.
    return std::shared_ptr<AdSettingItem>(settings, &item);
  } catch (const std::exception& error) {
    Log::Error("[AdManager] Settings: " + std::string(error.what()));
    return nullptr;
  }
}

// Takes the pending callback out before running it, so a request made from inside it stays pending.
void InvokeRewarded(bool rewarded) {
  AdManager::RewardedCallback callback = std::exchange(AdManager::_callBackRewarded, nullptr);
  if (callback) callback(rewarded);
}

// The substitute's reward leaves the callback pending; a copy runs, so a request made from inside it can
// replace the pending one safely.
void InvokeRewardedKeepingIt() {
  AdManager::RewardedCallback callback = AdManager::_callBackRewarded;
  if (callback) callback(true);
}

// Answers whoever awaits the promise and does nothing when there is none. The Try form lets a
// second notification for the same ad, such as Ended followed by Closed, pass without effect.
void Settle(std::optional<TaskCompletionSource<bool>>& promise, bool value) {
  if (!promise) return;
  // A copy keeps the promise alive while continuations it resumes clear the field.
  TaskCompletionSource<bool> source = *promise;
  source.TrySetResult(value);
}

// What tells the full-screen formats apart where they are loaded, shown and heard from the network.
struct FullScreenFormat {
  const char* name;         // in "ReqShow…" and the request's log lines
  const char* eventPrefix;  // of the custom notification events
  const char* readyLog;
  // A member pointer, so the switch is read from whichever settings item is current at the time of
  // the call.
  bool AdSettingItem::*enabled;
  const char* loadEvent;
  const char* loadFailEvent;
  const char* showEvent;
  const char* clickEvent;
  // A reference, so that a constant table can still move its counter.
  LoadRetry& retry;
  // Callers test HasBinding before they use this pointer or the two below it. Load ignores the
  // returned number.
  std::int32_t (*request)();
  bool (*ready)();
  void (*show)(const std::string& scene);
  // The awaitable show waits for the end of its ad.
  bool awaitable;
};

// The last value is false because the end of an interstitial must not answer a rewarded request
// that is still waiting.
const FullScreenFormat kInterstitial{"Interstitial",
                                     "InterstitialAd",
                                     "IsInterstitialReady ",
                                     &AdSettingItem::enableInterstitial,
                                     Statistical::load_interstitial,
                                     Statistical::load_interstitial_fail,
                                     Statistical::interstitial_show,
                                     Statistical::interstitial_click,
                                     interstitialRetry,
                                     AdmobManager::RequestInterstitial,
                                     AdmobManager::IsInterstitialReady,
                                     AdmobManager::ShowInterstitial,
                                     false};
// The one awaitable format: its end completes _tscAdShow, which lets ShowRewardedVideoAsync go on
// to the reward.
const FullScreenFormat kRewardedVideo{"RewardedVideo",
                                      "RewardedVideo",
                                      "IsRewardedVideoRead ",
                                      &AdSettingItem::enableRewardedvideo,
                                      Statistical::load_rewardedvideo,
                                      Statistical::load_rewardedvideo_fail,
                                      Statistical::rewardedvideo_show,
                                      Statistical::rewardedvideo_click,
                                      rewardedRetry,
                                      AdmobManager::RequestRewardedVideo,
                                      AdmobManager::IsRewardedVideoAvailable,
                                      AdmobManager::ShowRewardedVideo,
                                      true};
const FullScreenFormat kOfferwall{"Offerwall",
                                  "OfferwallAd",
                                  "IsOfferwallReady ",
                                  &AdSettingItem::enableOfferwall,
                                  Statistical::load_offerwall,
                                  Statistical::load_offerwall_fail,
                                  Statistical::offerwall_show,
                                  Statistical::offerwall_click,
                                  offerwallRetry,
                                  AdmobManager::RequestOfferwall,
                                  AdmobManager::IsOfferwallReady,
                                  AdmobManager::ShowOfferwall,
                                  false};

bool IsReady(const FullScreenFormat& format) {
  if (SettingsMissing()) return false;
  UseClass();
  // Without a binding the format counts as not ready, and the binding's own check is not called.
  const bool ready = HasBinding() && format.ready();
  Log::Info(format.readyLog + std::string(TrueFalse(ready)));
  return ready;
}

// Expects IsReady to have said yes just before, because the flag goes up whatever the binding did
// with the call.
void SdkShow(const FullScreenFormat& format, const std::string& scene) {
  UseClass();
  if (HasBinding()) format.show(scene);
  AdManager::_inAdViewScene = true;
}

// The common gate for full-screen loads: nothing is requested before ProcessWorking has finished
// or while the format's switch is off. The load event counts attempts, so it is recorded before
// the binding is asked and whatever comes of it.
void Load(const FullScreenFormat& format) {
  if (SettingsMissing()) return;
  std::shared_ptr<AdSettingItem> item = AdManager::currentSetting();
  if (!AdManager::IsInitialized() || !item || !((*item).*format.enabled)) return;
  GameAnalytics::OnEvent(format.loadEvent, {});
  if (HasBinding()) format.request();
}

// The checks an interstitial or offerwall request passes before anything is shown: its switch, then the
// caller's protection value. None when the request stops here.
std::shared_ptr<AdSettingItem> AllowedRequest(const FullScreenFormat& format, const std::string& scene,
                                              int protectiontValue) {
  if (SettingsMissing()) return nullptr;
  AdManager::UpdateRemoteConfig();
  std::shared_ptr<AdSettingItem> item = AdManager::currentSetting();
  if (!item) return nullptr;
  const bool enabled = (*item).*format.enabled;
  // Recorded before the switch is tested, so refused requests show up in the analytics too.
  GameAnalytics::OnCustomEvent("ReqShow"s + format.name, {"scene"s, scene, "enable"s, enabled});
  if (!enabled) {
    Log::Info(format.name + " Not Enable"s);
    return nullptr;
  }
  // With protectionValue 5 in the settings, a caller passing 4 is stopped and one passing 5 goes
  // on; -1 skips the comparison.
  if (protectiontValue != -1 && protectiontValue < item->protectionValue) {
    Log::Info(format.name + " In Protection"s);
    return nullptr;
  }
  return item;
}

// When no ad is ready, this request shows nothing: the load only prepares a later one. Exceptions
// are logged here and do not reach the code that asked for the ad.
void ShowOrLoad(const FullScreenFormat& format, const std::string& scene) {
  try {
    if (IsReady(format)) {
      SdkShow(format, scene);
    } else {
      Load(format);
    }
  } catch (const std::exception& error) {
    Log::Error(error.what());
  }
}

// Only starts or lengthens the wait. The load itself is repeated by ProcessDelayUpdate, so a
// network that fails at once cannot set off a tight loop of loads.
void LoadFailed(const FullScreenFormat& format, const std::string& reason) {
  UseClass();
  format.retry.Failed();
  GameAnalytics::OnEvent(format.loadFailEvent, {"error"s, reason, "netstat"s, AppUtils::NetworkStatus()});
}

void Showed(const FullScreenFormat& format, const std::string& scene) {
  UseClass();
  // A shown ad proves that a load worked, even when it was loaded and shown between two ticks and
  // Due never saw it ready.
  format.retry.Succeeded();
  GameAnalytics::OnCustomEvent(format.eventPrefix + "Showed"s, {"scene"s, scene});
  GameAnalytics::OnEvent(format.showEvent, {"scene"s, scene});
}

// A rewarded video that fails to show has its own handler: it answers the waiting caller.
void ShowFailed(const FullScreenFormat& format, const std::string& reason) {
  UseClass();
  GameAnalytics::OnCustomEvent(format.eventPrefix + "ShowFailed"s,
                               {"error"s, reason, "netstat"s, AppUtils::NetworkStatus()});
}

void Clicked(const FullScreenFormat& format, const std::string& scene) {
  UseClass();
  GameAnalytics::OnCustomEvent(format.eventPrefix + "Clicked"s, {"scene"s, scene});
  GameAnalytics::OnEvent(format.clickEvent, {"scene"s, scene});
}

// `how`: "Ended" or "Closed", as the network says it.
void Ended(const FullScreenFormat& format, const std::string& scene, const char* how) {
  UseClass();
  // Taken before the waiting request is answered, so code resumed by that answer already sees the
  // new end time.
  AdManager::lastADTime = Now();
  if (format.awaitable) Settle(AdManager::_tscAdShow, true);
  AdManager::_inAdViewScene = false;
  GameAnalytics::OnCustomEvent(format.eventPrefix + std::string(how), {"scene"s, scene});
}

// A closed ad is used up, so the next one is requested at once to be ready for a later request.
void Closed(const FullScreenFormat& format, const std::string& scene) {
  Ended(format, scene, "Closed");
  Load(format);
}

}  // namespace

std::shared_ptr<AdSettingItem> AdManager::currentSetting() {
  UseClass();
  // A failed lookup is not kept, so the next call tries again. An item that was found stays until
  // Initialize or a reset replaces it.
  if (!_currentSetting) _currentSetting = ResolveSetting();
  return _currentSetting;
}

// False while there is no instance, and after that until the instance's ProcessWorking has raised
// _initialized.
bool AdManager::IsInitialized() { return Instance && Instance->Initialized(); }

// Only resolves the settings and logs the choice. _initialized is raised later, in ProcessWorking,
// so false here means the module is already at work.
bool AdManager::Initialize() {
  UseClass();
  if (_initialized) return false;
  _currentSetting = ResolveSetting();
  std::shared_ptr<AppSettings> settings = AppUtils::AppSettingsInstance();
  if (settings) {
    Log::Info(TAGName() + " Settings: " + PlatformName(settings->currentPlatform) + ", " +
              MediationName(settings->currentMediation));
  }
  return true;
}

FrameRoutine AdManager::ProcessWorking() {
  std::shared_ptr<AdSettingItem> item = currentSetting();
  if (!item) {
    Log::Error(TAGName() + " No ad settings item for the selected mediation");
    return {};
  }
  // The banner switch is read once, here. UpdateRemoteConfig leaves it out, so a later remote
  // change does not reach it, while the other switches are read again for each show request.
  item->enableBanner = GameRemoteConfig::GetBoolean(RemoteKeys::ad_banner_show, true, false);
  UpdateRemoteConfig();
  if (HasBinding()) AppManager::InitializeModule<AdmobManager>(false);
  // Load methods refuse while this is false, so it has to be set before SdkInitSuccessEvent is
  // handled, or the first loads would be dropped.
  _initialized = true;
  return {};
}

// The minute tick: asks for a banner until one is displayed, and repeats failed loads when their
// wait is over. It asks the binding through ready directly, which avoids the log line IsReady
// writes on each call.
FrameRoutine AdManager::ProcessDelayUpdate() {
  if (!_initialized) return {};
  if (!_inBannerScene) LoadBanner();
  const bool binding = HasBinding();
  for (const FullScreenFormat* format : {&kInterstitial, &kRewardedVideo, &kOfferwall}) {
    if (format->retry.Due(binding && format->ready())) Load(*format);
  }
  return {};
}

// Writes the remote values into the shared settings item, where Load and the show methods read
// them. Without an item the call changes nothing.
void AdManager::UpdateRemoteConfig() {
  if (SettingsMissing()) return;
  std::shared_ptr<AdSettingItem> item = currentSetting();
  if (!item) return;
  item->enableInterstitial = GameRemoteConfig::GetBoolean(RemoteKeys::ad_interstitial_show, true, false);
  item->enableRewardedvideo = GameRemoteConfig::GetBoolean(RemoteKeys::ad_rewardedvideo_show, true, false);
  item->enableOfferwall = GameRemoteConfig::GetBoolean(RemoteKeys::ad_offerwall_show, false, false);
  item->enableOfferwallComplement = GameRemoteConfig::GetBoolean(RemoteKeys::ad_offerwall_complement, false, false);
  item->enableRewardedvideoComplement =
      GameRemoteConfig::GetBoolean(RemoteKeys::ad_rewardedvideo_complement, false, false);
}

bool AdManager::IsInterstitialReady() { return IsReady(kInterstitial); }

bool AdManager::IsRewardedVideoReady() { return IsReady(kRewardedVideo); }

bool AdManager::IsOfferwallReady() { return IsReady(kOfferwall); }

void AdManager::SDKShowInterstitial(const std::string& scene) { SdkShow(kInterstitial, scene); }

void AdManager::SDKShowRewardedVideo(const std::string& scene) { SdkShow(kRewardedVideo, scene); }

void AdManager::SDKShowOfferwall(const std::string& scene) { SdkShow(kOfferwall, scene); }

void AdManager::LoadBanner() {
  if (SettingsMissing()) return;
  std::shared_ptr<AdSettingItem> item = currentSetting();
  if (!IsInitialized() || !item || !item->enableBanner) return;
  if (HasBinding()) AdmobManager::LoadBanner();
}

void AdManager::LoadInterstitial() { Load(kInterstitial); }

void AdManager::LoadRewardedVideo() { Load(kRewardedVideo); }

void AdManager::LoadOfferwall() { Load(kOfferwall); }

// Raising the flag stops the tick from loading further banners. BannerAdLoadSuccessEvent calls
// this when no banner is up yet.
void AdManager::DisplayBanner() {
  if (SettingsMissing()) return;
  std::shared_ptr<AdSettingItem> item = currentSetting();
  if (!IsInitialized() || !item || !item->enableBanner) return;
  if (HasBinding()) AdmobManager::ShowBanner();
  _inBannerScene = true;
}

// Lowering the flag lets the next tick load a banner again, and its success notification displays
// it, so hiding lasts until that load succeeds.
void AdManager::HideBanner() {
  if (SettingsMissing()) return;
  std::shared_ptr<AdSettingItem> item = currentSetting();
  if (!IsInitialized() || !item || !item->enableBanner) return;
  if (HasBinding()) AdmobManager::HideBanner();
  _inBannerScene = false;
}

void AdManager::ShowInterstitial(const std::string& scene, int protectiontValue) {
  std::shared_ptr<AdSettingItem> item = AllowedRequest(kInterstitial, scene, protectiontValue);
  if (!item) return;
  ++_interstitialChance;
  const double elapsed = Now() - lastADTime;
  // Either enough time or enough requests lets an interstitial through. With a cooldown of 60 and
  // a frequency of 3, requests 1 to 3 within 60 seconds of the last ad are skipped and the fourth
  // passes; after 60 seconds the first one passes.
  if (elapsed < item->adsCoolDownTime && _interstitialChance <= item->adsFrequency) return;
  // Starts over as soon as pacing lets a request through, whether an ad is then shown or only
  // loaded.
  _interstitialChance = 0;
  ShowOrLoad(kInterstitial, scene);
}

// True means that a rewarded video or its substitute went to the binding, false that nothing is
// shown. The callback is stored before the show because the reward notification fetches it from
// _callBackRewarded.
bool AdManager::ShowRewardedVideo(const std::string& scene, RewardedCallback callback) {
  if (SettingsMissing()) return false;
  UpdateRemoteConfig();
  std::shared_ptr<AdSettingItem> item = currentSetting();
  if (!item) return false;
  GameAnalytics::OnCustomEvent("ReqShowRewardedVideo", {"scene"s, scene, "enable"s, item->enableRewardedvideo});
  if (!item->enableRewardedvideo) {
    Log::Info("RewardVideo Not Enable");
    return false;
  }
  _callBackRewarded = std::move(callback);
  if (IsRewardedVideoReady()) {
    SDKShowRewardedVideo(scene);
    return true;
  }
  // The substitute goes straight to SDKShowInterstitial, so the cooldown and the request count of
  // ShowInterstitial play no part.
  if (item->enableRewardedvideoComplement && IsInterstitialReady()) {
    SDKShowInterstitial(scene);
    // The reward does not wait for the substitute.
    InvokeRewardedKeepingIt();
    return true;
  }
  LoadRewardedVideo();
  return false;
}

// Gets its result in two steps: _tscAdShow says that the ad has ended, then _tscAdRewarded says
// whether a reward came. The parameters are taken by value because a coroutine can outlive the
// caller's arguments.
Task<bool> AdManager::ShowRewardedVideoAsync(std::string scene, RewardedCallback callback) {
  if (SettingsMissing()) co_return false;
  UpdateRemoteConfig();
  std::shared_ptr<AdSettingItem> item = currentSetting();
  if (!item) co_return false;
  GameAnalytics::OnCustomEvent("ReqShowRewardedVideo", {"scene"s, scene, "enable"s, item->enableRewardedvideo});
  if (!item->enableRewardedvideo) co_return false;
  _callBackRewarded = std::move(callback);
  bool ready = false;
  try {
    ready = IsRewardedVideoReady();
    if (ready) SDKShowRewardedVideo(scene);
  } catch (const std::exception& error) {
    Log::Error(error.what());
    co_return false;
  }
  if (!ready) {
    if (item->enableRewardedvideoComplement && IsInterstitialReady()) {
      SDKShowInterstitial(scene);
      InvokeRewardedKeepingIt();
      co_return true;
    }
    LoadRewardedVideo();
    co_return false;
  }
  // An older request may still be waiting. It is answered with false now, because once the fields
  // are overwritten no notification could reach it.
  Settle(_tscAdShow, false);
  Settle(_tscAdRewarded, false);
  TaskCompletionSource<bool> shown;
  TaskCompletionSource<bool> reward;
  // The field and the local share one state: notifications complete it through the field, while
  // this coroutine awaits the local and is not disturbed when the field is cleared.
  _tscAdShow = shown;
  _tscAdRewarded = reward;
  // False means the ad failed to show or a newer request took over, so there is no reward to wait
  // for.
  if (!co_await shown.task()) {
    _tscAdShow.reset();
    co_return false;
  }
  bool rewarded = false;
  try {
    // A reward that came before the ad closed is already in the task and is returned at once; one
    // still on its way has kRewardWait to arrive.
    rewarded = co_await TasksExtensions::WaitTimeout(reward.task(), kRewardWait);
  } catch (const TimeoutError&) {
    // The result stays false from here on. A reward notification that comes later still runs the
    // stored callback.
    reward.TrySetCanceled();
  } catch (const std::exception& error) {
    Log::Error(error.what());
  }
  _tscAdShow.reset();
  _tscAdRewarded.reset();
  co_return rewarded;
}

// No pacing: the offerwall comes only when the app regains focus.
void AdManager::ShowOfferwall(const std::string& scene, int protectiontValue) {
  if (AllowedRequest(kOfferwall, scene, protectiontValue)) ShowOrLoad(kOfferwall, scene);
}

// Focus also comes back after a dialog or another window had it (a desktop window clicked away from and
// back to): only a return from the background is the return to the foreground the offerwall waits for.
void AdManager::OnApplicationFocus(bool hasFocus) {
  // Focus that arrives while the app still counts as paused leaves wentToBackground set, so the
  // next focus can act on it.
  if (!hasFocus || !wentToBackground || Application::isPaused()) return;
  // Cleared before the offerwall switch is looked at, so one trip to the background gives at most
  // one chance.
  wentToBackground = false;
  std::shared_ptr<AdSettingItem> item = currentSetting();
  if (item && item->enableOfferwall) StartRoutine(OfferwallChance());
}

void AdManager::OnApplicationPause(bool paused) {
  // Resuming leaves the mark alone; OnApplicationFocus is what uses it up.
  if (paused) wentToBackground = true;
}

FrameRoutine AdManager::OfferwallChance() {
  if (_inAdViewScene) co_return;
  // Gives the notification of an ad that has just closed time to arrive and move lastADTime, which
  // the next check relies on.
  co_await TasksExtensions::GetAwaiter(Tasks::WaitForOneSecond());
  // An ad that ended 3 seconds ago stops the offerwall, one that ended 6 seconds ago does not. The
  // first use of the class sets the same clock, so the first seconds of a session are spared as
  // well.
  if (Now() - lastADTime <= kOfferwallAfterAdSeconds) co_return;
  std::shared_ptr<AdSettingItem> item = currentSetting();
  // An interstitial stands in only for an offerwall ad that is not ready; otherwise the offerwall request
  // shows the ad, or asks for one.
  if (!IsOfferwallReady() && item && item->enableOfferwallComplement && IsInterstitialReady()) {
    // This still goes through the pacing in ShowInterstitial, so the substitute can be held back;
    // -1 leaves out the protection check.
    ShowInterstitial("AppFocusAd", -1);
  } else {
    ShowOfferwall("AppFocusAd", -1);
  }
}

// Counts only the attempts made through this method. The first start, from
// AdmobManager::Initialize, calls InitAttempt directly and is not counted.
void AdManager::SdkInitAttempt() {
  UseClass();
  if (HasBinding()) AdmobManager::InitAttempt();
  ++_numAttempts;
}

// The first loads of the session start here. Each one still checks its own switch, so a format
// that is turned off stays unloaded.
void AdManager::SdkInitSuccessEvent(const std::string& mediation) {
  UseClass();
  GameAnalytics::OnCustomEvent("AdsSdkInitSuccess", {"mediation"s, mediation});
  LoadBanner();
  LoadInterstitial();
  LoadRewardedVideo();
  LoadOfferwall();
}

void AdManager::SdkInitFailedEvent(const std::string& mediation, const std::string& reason) {
  UseClass();
  // With a limit of 3, failures that find the count at 0, 1 and 2 start another attempt; the next
  // one finds 3 and is only reported.
  if (_numAttempts < _maxInitAttempts) SdkInitAttempt();
  GameAnalytics::OnCustomEvent(
      "AdsSdkInitFailed", {"mediation"s, mediation, "reason"s, reason, "netstat"s, std::string(ReachabilityName())});
}

void AdManager::BannerAdLoadSuccessEvent() {
  UseClass();
  // A load that finishes while a banner is already up is only recorded.
  if (!_inBannerScene) DisplayBanner();
  GameAnalytics::OnCustomEvent("BannerLoadSuccess", {});
  GameAnalytics::OnEvent(Statistical::load_banner, {});
}

void AdManager::BannerAdLoadFailedEvent(const std::string& error) {
  UseClass();
  GameAnalytics::OnCustomEvent("BannerLoadFailed", {"error"s, error});
  GameAnalytics::OnEvent(Statistical::load_banner_fail, {});
}

void AdManager::BannerAdClickedEvent() {
  UseClass();
  GameAnalytics::OnCustomEvent("BannerClicked", {});
  GameAnalytics::OnEvent(Statistical::banner_click, {});
}

void AdManager::InterstitialAdLoadFailedEvent(const std::string& reason) { LoadFailed(kInterstitial, reason); }

void AdManager::InterstitialAdShowedEvent(const std::string& scene) { Showed(kInterstitial, scene); }

// The scene is not used: ShowFailed reports just the reason and the network state.
void AdManager::InterstitialAdShowFailedEvent(const std::string& /*scene*/, const std::string& reason) {
  ShowFailed(kInterstitial, reason);
}

void AdManager::InterstitialAdClosedEvent(const std::string& scene) { Closed(kInterstitial, scene); }

void AdManager::InterstitialAdClickedEvent(const std::string& scene) { Clicked(kInterstitial, scene); }

void AdManager::RewardedvideoAdLoadFailedEvent(const std::string& reason) { LoadFailed(kRewardedVideo, reason); }

void AdManager::RewardedvideoAdShowedEvent(const std::string& scene) { Showed(kRewardedVideo, scene); }

// Answers the awaiting caller through _tscAdShow and the stored callback with false. The reward
// source needs no answer, because ShowRewardedVideoAsync returns before it gets that far.
void AdManager::RewardedvideoAdShowFailedEvent(const std::string& /*scene*/, const std::string& reason) {
  UseClass();
  Settle(_tscAdShow, false);
  InvokeRewarded(false);
  _inAdViewScene = false;
  GameAnalytics::OnCustomEvent("RewardedVideoShowFailed", {"reason"s, reason, "netstat"s, AppUtils::NetworkStatus()});
}

// Shares its handling with the closed notification, but does not ask for the next ad; that is left
// to RewardedvideoAdClosedEvent.
void AdManager::RewardedvideoAdEndedEvent(const std::string& scene) { Ended(kRewardedVideo, scene, "Ended"); }

void AdManager::RewardedvideoAdClosedEvent(const std::string& scene) { Closed(kRewardedVideo, scene); }

void AdManager::RewardedvideoAdRewardedEvent(const std::string& scene, const std::string& item, int amount) {
  UseClass();
  // The reward's item name serves as the parameter name and the amount as its value, so the name
  // should not be empty.
  GameAnalytics::OnEvent(Statistical::rewardedvideo_reward, {"scene"s, scene, item, amount});
  lastADTime = Now();
  // The callback runs before the awaiting caller is answered, so code resumed by Settle finds the
  // callback's work done.
  InvokeRewarded(true);
  Settle(_tscAdRewarded, true);
  _inAdViewScene = false;
  GameAnalytics::OnCustomEvent("RewardedVideoRewardedEvent", {"scene"s, scene});
}

void AdManager::RewardedvideoAdClickedEvent(const std::string& scene) { Clicked(kRewardedVideo, scene); }

void AdManager::OfferwallAdLoadFailedEvent(const std::string& reason) { LoadFailed(kOfferwall, reason); }

void AdManager::OfferwallAdShowedEvent(const std::string& scene) { Showed(kOfferwall, scene); }

void AdManager::OfferwallAdShowFailedEvent(const std::string& /*scene*/, const std::string& reason) {
  ShowFailed(kOfferwall, reason);
}

void AdManager::OfferwallAdClosedEvent(const std::string& scene) { Closed(kOfferwall, scene); }

void AdManager::OfferwallAdClickedEvent(const std::string& scene) { Clicked(kOfferwall, scene); }

// Sends the same arguments under two event names. The list alternates names and values, so a new
// entry must add both. A network without a name is sent as a default PropertyValue, which keeps
// the pairs aligned.
void AdManager::PaidEvent(const std::optional<std::string>& adnetwork, const std::string& adtype,
                          const std::string& currency, double revenue) {
  UseClass();
  const PropertyValue network = adnetwork ? PropertyValue(*adnetwork) : PropertyValue();
  const GameAnalytics::Args args{
      std::string(Statistical::param_ad_network), network,  std::string(Statistical::param_ad_type), adtype,
      std::string(Statistical::param_currency),   currency, std::string(Statistical::param_revenue), revenue};
  GameAnalytics::OnEvent(Statistical::iaa_revenue, args);
  GameAnalytics::OnCustomEvent("ad_revenue", args);
}

}  // namespace Velmora
