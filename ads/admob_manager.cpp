/*
 * Connects AdManager to the Google Mobile Ads SDK and holds one banner view and one ad for each
 * full-screen format. Request starts a load, OnLoaded stores the result and attaches the callbacks
 * from the format's handler table, and a show call hands the stored ad to the SDK. SDK callbacks
 * are posted to the main thread, where the handlers log them and pass on what AdManager has to act
 * on or record. The scene of a show is kept in _currentSceneAd, because the callbacks do not carry
 * it. InitAttempt starts the SDK, and its completion sets off the first loads.
 */
#include "ads/admob_manager.h"

#include <cctype>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "ads/ad_manager.h"
#include "platform/core/log.h"
#include "platform/core/number_chars.h"
#include "platform/scene/engine.h"
#include "platform/sdk/sdk.h"
#include "toolkit/app_utils.h"
#include "toolkit/utils.h"

namespace Velmora {

std::shared_ptr<AdSettingItem> AdmobManager::_settingAd;
// One value for all three full-screen formats: it names the latest show, so it fits the
// notifications as long as one such ad is up at a time.
std::string AdmobManager::_currentSceneAd;
std::shared_ptr<gma::BannerView> AdmobManager::_bannerView;
// Null until a load has delivered an ad, and again once Request has dropped one that can no longer
// be shown. The two below follow the same rule.
std::shared_ptr<gma::InterstitialAd> AdmobManager::_interstitialAd;
std::shared_ptr<gma::RewardedAd> AdmobManager::_rewardedvideoAd;
std::shared_ptr<gma::AppOpenAd> AdmobManager::_offerwallAd;

namespace {

const std::string kPrefix = "[ManagerAds] (GoogleAdmob): ";
// The length of an MD5 hash written in hex; TestDeviceIds takes shorter entries for plain device
// ids.
constexpr std::size_t kHashedDeviceIdLength = 32;

void Say(const std::string& text) { Log::Info(kPrefix + text); }

// Drops the cached settings item and the held ads, so that a new engine does not start with those
// of the last one.
void ResetClass() {
  AdmobManager::_settingAd.reset();
  AdmobManager::_currentSceneAd.clear();
  AdmobManager::_bannerView.reset();
  AdmobManager::_interstitialAd.reset();
  AdmobManager::_rewardedvideoAd.reset();
  AdmobManager::_offerwallAd.reset();
}

// Called from Setting and InitAttempt, whichever comes first; the static makes later calls do
// nothing.
void RegisterReset() {
  static const bool resetRegistered = [] {
    Engine::RegisterStaticReset(ResetClass);
    return true;
  }();
  (void)resetRegistered;
}

// The GOOGLEADMOB position of the current group; none when the settings do not have it.
std::shared_ptr<AdSettingItem> GoogleItem() {
  std::shared_ptr<AppSettings> settings = AppUtils::AppSettingsInstance();
  if (!settings) return nullptr;
  try {
    // The index is fixed, so this binding reads its own entry whatever mediation is selected. at()
    // throws when the list is too short, and the catch below turns that into none.
    AdSettingItem& item = settings->GetCurrentAdSettingGroup().list.at(1);
    // The pointer shares ownership of the whole settings object, so the item inside it stays valid
    // while the pointer is held.
    return std::shared_ptr<AdSettingItem>(settings, &item);
  } catch (const std::exception& error) {
    Log::Error(kPrefix + "Settings: " + error.what());
    return nullptr;
  }
}

// The returned pointer is borrowed from _settingAd and is good only until that is replaced. A
// lookup that failed is tried again on the next call.
AdSettingItem* Setting() {
  RegisterReset();
  if (!AdmobManager::_settingAd) AdmobManager::_settingAd = GoogleItem();
  return AdmobManager::_settingAd.get();
}

// Taking the getter as a member pointer lets all four ad types share the fallback: without
// settings the SDK is given this text as the unit id, and no null item is read.
std::string UnitId(std::string (AdSettingItem::*getter)() const) {
  AdSettingItem* item = Setting();
  return item ? (item->*getter)() : "unexpected_platform";
}

// The casts matter because isspace is undefined for negative char values. Text made only of blanks
// ends with begin equal to end and gives an empty string.
std::string Trim(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// AdMob knows a test device by the uppercase MD5 hex of its id. An entry of 16 characters is
// therefore hashed, while one of 32 is taken as hashed already and only put in uppercase. Trimming
// comes first, since a stray blank would change both the length and the hash.
std::vector<std::string> TestDeviceIds(const std::vector<std::string>& entries) {
  std::vector<std::string> ids;
  for (const std::string& entry : entries) {
    std::string id = Trim(entry);
    if (id.size() < kHashedDeviceIdLength) id = Utils::HashMD5String(id);
    ids.push_back(Upper(id));
  }
  return ids;
}

// The separator goes in only when there is text before it, so "a" and "b" give "a,b" with nothing
// at either end.
std::string Join(const std::vector<std::string>& parts, const std::string& separator) {
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : separator) + part;
  return joined;
}

// The string is built from the range that ends at result.ptr, so the buffer does not need a
// terminating null.
std::string NumberText(double number) {
  char buffer[32];
  auto result = ToChars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, result.ptr);
}

// None covers both a missing response and a response without a loaded adapter. Handlers log it as
// empty text, while Paid passes it on as none.
std::optional<std::string> SourceOf(const std::optional<gma::ResponseInfo>& info) {
  if (!info || !info->loadedAdapterResponseInfo) return std::nullopt;
  return info->loadedAdapterResponseInfo->adSourceName;
}

// Works for the banner view and the full-screen ads alike, and accepts null, so a handler can
// still ask after the ad has been dropped.
template <class Ad>
std::optional<std::string> SourceOf(const std::shared_ptr<Ad>& ad) {
  return ad ? SourceOf(ad->GetResponseInfo()) : std::nullopt;
}

// SDK callbacks may come on the SDK's own thread: each is handed to the main thread before its handler runs.
std::function<void()> OnMain(void (*handler)()) {
  // Only a plain function pointer is captured, so the callback depends on no object that might be
  // gone when it fires.
  return [handler] { Engine::PostToMainThread(handler); };
}

template <class Arg>
std::function<void(const Arg&)> OnMain(void (*handler)(const Arg&)) {
  // The argument is copied into the posted lambda, because the SDK's reference need not be valid
  // once its callback has returned.
  return [handler](const Arg& arg) { Engine::PostToMainThread([handler, arg] { handler(arg); }); };
}

// One table per format lets OnLoaded attach callbacks without knowing which format it serves. A
// pending load keeps a reference to its table, so a table has to outlive the load, as the
// constants below do.
struct FullScreenHandlers {
  void (*ready)();
  void (*loadFailed)(const gma::LoadAdError&);
  // Opening is what AdManager records as shown; the impression handler below only writes a log
  // line.
  void (*opened)();
  void (*impression)();
  void (*failed)(const gma::AdError&);
  void (*clicked)();
  void (*closed)();
  void (*paid)(const gma::AdValue&);
};

// The entries follow the field order of FullScreenHandlers. Several fields have the same type, so
// two swapped entries would still compile and send events to the wrong handler.
const FullScreenHandlers kInterstitial{
    AdmobManager::OnInterstitialAdReadyEvent,      AdmobManager::OnInterstitialAdLoadFailedEvent,
    AdmobManager::OnInterstitialAdOpenedEvent,     AdmobManager::OnInterstitialAdShowSucceededEvent,
    AdmobManager::OnInterstitialAdShowFailedEvent, AdmobManager::OnInterstitialAdClickedEvent,
    AdmobManager::OnInterstitialAdClosedEvent,     AdmobManager::OnInterstitialAdPaidEvent};
const FullScreenHandlers kRewarded{
    AdmobManager::OnRewardedVideoAdReadyEvent,      AdmobManager::OnRewardedVideoAdLoadFailedEvent,
    AdmobManager::OnRewardedVideoAdOpenedEvent,     AdmobManager::OnRewardedVideoAdShowSucceededEvent,
    AdmobManager::OnRewardedVideoAdShowFailedEvent, AdmobManager::OnRewardedVideoAdClickedEvent,
    AdmobManager::OnRewardedVideoAdClosedEvent,     AdmobManager::OnRewardedVideoAdPaidEvent};
const FullScreenHandlers kOfferwall{
    AdmobManager::OnOfferwallAdReadyEvent,      AdmobManager::OnOfferwallAdLoadFailedEvent,
    AdmobManager::OnOfferwallAdOpenedEvent,     AdmobManager::OnOfferwallAdShowSucceededEvent,
    AdmobManager::OnOfferwallAdShowFailedEvent, AdmobManager::OnOfferwallAdClickedEvent,
    AdmobManager::OnOfferwallAdClosedEvent,     AdmobManager::OnOfferwallAdPaidEvent};

// The load callback, on the main thread: the given ad becomes the held one (also when absent).
template <class Ad>
void OnLoaded(std::shared_ptr<Ad>& held, std::shared_ptr<Ad> ad, const std::optional<gma::LoadAdError>& error,
              const FullScreenHandlers& handlers) {
  // Stored before any handler runs, because the ready and paid handlers read the ad's source from
  // the held pointer.
  held = ad;
  if (error || !ad) {
    // A missing ad without an error counts as a failure too; the default error gives the handler
    // something to read.
    handlers.loadFailed(error.value_or(gma::LoadAdError{}));
    return;
  }
  gma::FullScreenContentCallbacks callbacks;
  callbacks.onAdClicked = OnMain(handlers.clicked);
  callbacks.onAdFullScreenContentOpened = OnMain(handlers.opened);
  callbacks.onAdFullScreenContentClosed = OnMain(handlers.closed);
  callbacks.onAdFullScreenContentFailed = OnMain(handlers.failed);
  callbacks.onAdImpressionRecorded = OnMain(handlers.impression);
  ad->SetFullScreenContentCallbacks(std::move(callbacks));
  ad->SetPaidEventCallback(OnMain(handlers.paid));
  // Runs last, when the callbacks are in place. The ready handlers only log: AdManager learns of
  // the ad when it asks whether one can be shown.
  handlers.ready();
}

// The load callback keeps references to held and handlers until it has run on the main thread, so
// both need static lifetime; the static members and constant tables passed in have it. The result
// is 1 when the held ad can still be shown and no load is needed, and 0 when a load was started.
template <class Ad, class Load>
std::int32_t Request(std::shared_ptr<Ad>& held, const char* logText, const std::string& unitId, Load load,
                     const FullScreenHandlers& handlers) {
  if (held && held->CanShowAd()) return 1;
  // An ad that can no longer be shown is destroyed before the slot is used again, so the SDK can
  // let go of it.
  if (held) {
    held->Destroy();
    held.reset();
  }
  Log::Info(logText + unitId);
  load(unitId, gma::AdRequest{},
       [&held, &handlers](std::shared_ptr<Ad> ad, const std::optional<gma::LoadAdError>& error) {
         Engine::PostToMainThread([&held, &handlers, ad, error] { OnLoaded(held, ad, error, handlers); });
       });
  return 0;
}

template <class Ad>
bool CanShow(const std::shared_ptr<Ad>& ad) {
  return ad && ad->CanShowAd();
}

// The source is logged as text but passed on as an optional, so AdManager can tell a missing
// source from an empty name. The amount is converted to double without scaling.
void Paid(const std::string& handlerText, const std::optional<std::string>& source, const char* adType,
          const gma::AdValue& value) {
  Say(handlerText + source.value_or(""));
  AdManager::PaidEvent(source, adType, value.currencyCode, static_cast<double>(value.value));
}

}  // namespace

// A second call returns false and leaves the SDK alone; a repeated start has to go through
// InitAttempt.
bool AdmobManager::Initialize() {
  if (_initialized) return false;
  Log::Info("AdmobManager Initialize...");
  InitAttempt();
  _initialized = true;
  return true;
}

// Serves both the first start and the repeats that AdManager::SdkInitAttempt asks for. The
// settings item is looked up afresh each time, not taken from the one Setting has cached.
void AdmobManager::InitAttempt() {
  RegisterReset();
  _settingAd = GoogleItem();
  const std::vector<std::string> ids =
      TestDeviceIds(_settingAd ? _settingAd->testDeviceIDs : std::vector<std::string>{});
  if (!ids.empty()) Say("Test devices: " + Join(ids, ","));
  gma::MobileAdsSdk& sdk = Sdk::Ads();
  gma::RequestConfiguration configuration;
  configuration.testDeviceIds = ids;
  // Set before Initialize, because completion starts the first loads and the test devices must be
  // known by then.
  sdk.SetRequestConfiguration(configuration);
  sdk.Initialize(OnMain(OnSDKInitializationCompletedEvent));
  // The mediation key stays in the settings: it is never logged.
  Say(Application::engineVersion());
}

// The status is not read: completion itself counts as success and makes AdManager start its loads.
void AdmobManager::OnSDKInitializationCompletedEvent(const gma::InitializationStatus& /*status*/) {
  Say("(SdkInitializationCompletedEvent) ");
  AdManager::SdkInitSuccessEvent("googleadmob");
}

void AdmobManager::LoadBanner() {
  // The old view is destroyed before a new one is created, so that there is one banner at a time
  // at the bottom of the screen.
  if (_bannerView && !_bannerView->IsDestroyed()) {
    _bannerView->Destroy();
    _bannerView.reset();
  }
  const std::string unitId = UnitId(&AdSettingItem::GetBannerUnitID);
  Log::Info("Load BannerAd: UnitID " + unitId);
  _bannerView = Sdk::Ads().CreateBannerView(
      unitId, gma::AdSize::GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(gma::AdSize::FullWidth),
      gma::AdPosition::Bottom);
  gma::BannerViewCallbacks callbacks;
  callbacks.onBannerAdLoaded = OnMain(OnBannerAdReadyEvent);
  callbacks.onBannerAdLoadFailed = OnMain(OnBannerAdLoadFailedEvent);
  callbacks.onAdClicked = OnMain(OnBannerAdClickedEvent);
  // Callbacks are attached before LoadAd, so that an answer to the load finds them in place.
  _bannerView->SetCallbacks(std::move(callbacks));
  _bannerView->SetPaidEventCallback(OnMain(OnBannerAdPaidEvent));
  _bannerView->LoadAd(gma::AdRequest{});
}

// Does nothing without a live view. AdManager may call this or HideBanner when no banner has been
// created.
void AdmobManager::ShowBanner() {
  if (_bannerView && !_bannerView->IsDestroyed()) _bannerView->Show();
}

void AdmobManager::HideBanner() {
  if (_bannerView && !_bannerView->IsDestroyed()) _bannerView->Hide();
}

// The lambda only picks the SDK's loader for this ad type; Request does the rest. The unit id is
// read again on each request, so it follows the current settings item.
std::int32_t AdmobManager::RequestInterstitial() {
  return Request(
      _interstitialAd, "Load InterstitialAd: UnitID ", UnitId(&AdSettingItem::GetInterstitialUnitID),
      [](const std::string& unitId, const gma::AdRequest& request, gma::AdLoadCallback<gma::InterstitialAd> done) {
        Sdk::Ads().LoadInterstitialAd(unitId, request, std::move(done));
      },
      kInterstitial);
}

std::int32_t AdmobManager::RequestRewardedVideo() {
  return Request(
      _rewardedvideoAd, "Load RewardedVideoAd: UnitID ", UnitId(&AdSettingItem::GetRewardedVideoUnitID),
      [](const std::string& unitId, const gma::AdRequest& request, gma::AdLoadCallback<gma::RewardedAd> done) {
        Sdk::Ads().LoadRewardedAd(unitId, request, std::move(done));
      },
      kRewarded);
}

// To the SDK the offerwall is an app open ad, so the configured unit id has to belong to that ad
// type.
std::int32_t AdmobManager::RequestOfferwall() {
  return Request(
      _offerwallAd, "Load OfferwallAd: UnitID ", UnitId(&AdSettingItem::GetOfferwallUnitID),
      [](const std::string& unitId, const gma::AdRequest& request, gma::AdLoadCallback<gma::AppOpenAd> done) {
        Sdk::Ads().LoadAppOpenAd(unitId, request, std::move(done));
      },
      kOfferwall);
}

// These three checks ask the held ad each time and keep no flag, because an ad stops being
// showable once it has been used.
bool AdmobManager::IsInterstitialReady() { return CanShow(_interstitialAd); }
bool AdmobManager::IsRewardedVideoAvailable() { return CanShow(_rewardedvideoAd); }
bool AdmobManager::IsOfferwallReady() { return CanShow(_offerwallAd); }

void AdmobManager::ShowInterstitial(const std::string& scene) {
  if (!CanShow(_interstitialAd)) return;
  // Set before Show, because the opened, clicked and closed handlers read the scene from here.
  _currentSceneAd = scene;
  _interstitialAd->Show();
}

void AdmobManager::ShowRewardedVideo(const std::string& scene) {
  if (!CanShow(_rewardedvideoAd)) return;
  _currentSceneAd = scene;
  // The reward handler is given with the show itself, unlike the other callbacks, which OnLoaded
  // attached after the load.
  _rewardedvideoAd->Show(OnMain(OnRewardedVideoAdRewardedEvent));
}

void AdmobManager::ShowOfferwall(const std::string& scene) {
  if (!CanShow(_offerwallAd)) return;
  _currentSceneAd = scene;
  _offerwallAd->Show();
}

// AdManager decides what happens to the loaded banner and calls back into ShowBanner if none is on
// display.
void AdmobManager::OnBannerAdReadyEvent() {
  Say("(BannerAdReadyEvent) " + SourceOf(_bannerView).value_or(""));
  AdManager::BannerAdLoadSuccessEvent();
}

void AdmobManager::OnBannerAdLoadFailedEvent(const gma::LoadAdError& error) {
  Say("(BannerAdLoadFailedEvent) error: " + error.message);
  AdManager::BannerAdLoadFailedEvent(error.message);
}

void AdmobManager::OnBannerAdClickedEvent() {
  Say("(BannerAdClickedEvent) ");
  AdManager::BannerAdClickedEvent();
}

void AdmobManager::OnBannerAdPaidEvent(const gma::AdValue& value) {
  Paid("(OnBannerAdPaidEvent) ", SourceOf(_bannerView), "banner", value);
}

void AdmobManager::OnInterstitialAdReadyEvent() {
  Say("(InterstitialOnAdReadyEvent)" + SourceOf(_interstitialAd).value_or(""));
}

// AdManager starts or lengthens the retry wait for this format; no new load is made from here.
void AdmobManager::OnInterstitialAdLoadFailedEvent(const gma::LoadAdError& error) {
  Say("(InterstitialOnAdLoadFailed) error: " + error.message);
  AdManager::InterstitialAdLoadFailedEvent(error.message);
}

void AdmobManager::OnInterstitialAdOpenedEvent() {
  Say("(InterstitialOnAdOpenedEvent) ");
  AdManager::InterstitialAdShowedEvent(_currentSceneAd);
}

void AdmobManager::OnInterstitialAdShowSucceededEvent() { Say("(InterstitialOnAdShowSucceededEvent) "); }

void AdmobManager::OnInterstitialAdShowFailedEvent(const gma::AdError& error) {
  Say("(InterstitialOnAdShowFailedEvent)  error: " + error.message);
  // AdManager does not use the first argument of a failed show, so the message fills both places.
  AdManager::InterstitialAdShowFailedEvent(error.message, error.message);
}

void AdmobManager::OnInterstitialAdClickedEvent() {
  Say("(InterstitialOnAdClickedEvent) ");
  AdManager::InterstitialAdClickedEvent(_currentSceneAd);
}

void AdmobManager::OnInterstitialAdClosedEvent() {
  Say("(InterstitialOnAdClosedEvent) ");
  // AdManager answers by requesting the next ad, and Request destroys this one if it can no longer
  // be shown.
  AdManager::InterstitialAdClosedEvent(_currentSceneAd);
}

void AdmobManager::OnInterstitialAdPaidEvent(const gma::AdValue& value) {
  Paid("(OnInterstitialAdPaidEvent) ", SourceOf(_interstitialAd), "interstitial", value);
}

void AdmobManager::OnRewardedVideoAdReadyEvent() {
  Say("(RewardedVideoAdReadyEvent)" + SourceOf(_rewardedvideoAd).value_or(""));
}

void AdmobManager::OnRewardedVideoAdLoadFailedEvent(const gma::LoadAdError& error) {
  Say("(RewardedVideoAdLoadFailedEvent) error: " + error.message);
  AdManager::RewardedvideoAdLoadFailedEvent(error.message);
}

void AdmobManager::OnRewardedVideoAdOpenedEvent() {
  Say("(RewardedVideoAdOpenedEvent)");
  AdManager::RewardedvideoAdShowedEvent(_currentSceneAd);
}

void AdmobManager::OnRewardedVideoAdShowSucceededEvent() { Say("(RewardedVideoAdShowSucceededEvent) "); }

void AdmobManager::OnRewardedVideoAdShowFailedEvent(const gma::AdError& error) {
  Say("(RewardedVideoAdShowFailedEvent)  error: " + error.message);
  // Here AdManager also has a caller to answer: the awaiting request and the stored callback both
  // get false.
  AdManager::RewardedvideoAdShowFailedEvent(error.message, error.message);
}

void AdmobManager::OnRewardedVideoAdClickedEvent() {
  Say("(RewardedVideoAdClickedEvent) ");
  AdManager::RewardedvideoAdClickedEvent(_currentSceneAd);
}

void AdmobManager::OnRewardedVideoAdClosedEvent() {
  Say("(RewardedVideoAdClosedEvent) ");
  // Ended comes first and lets a waiting ShowRewardedVideoAsync go on to the reward. Closed then
  // repeats that step without effect on the finished request, and asks for the next ad.
  AdManager::RewardedvideoAdEndedEvent(_currentSceneAd);
  AdManager::RewardedvideoAdClosedEvent(_currentSceneAd);
}

void AdmobManager::OnRewardedVideoAdRewardedEvent(const gma::Reward& reward) {
  Say("(RewardedVideoAdRewardedEvent)  reward: " + reward.type + " x" + NumberText(reward.amount));
  // AdManager uses this name as an analytics parameter name, so an empty type is replaced.
  const std::string item = reward.type.empty() ? "reward" : reward.type;
  // The fraction is cut off toward zero: an amount of 1.9 is reported as 1.
  AdManager::RewardedvideoAdRewardedEvent(_currentSceneAd, item, static_cast<std::int32_t>(std::trunc(reward.amount)));
}

void AdmobManager::OnRewardedVideoAdPaidEvent(const gma::AdValue& value) {
  Paid("(OnRewardedVideoAdPaidEvent) ", SourceOf(_rewardedvideoAd), "rewardedvideo", value);
}

void AdmobManager::OnOfferwallAdReadyEvent() {
  Say("(OfferwallOnAdReadyEvent) " + SourceOf(_offerwallAd).value_or(""));
}

// Repeated failures make the wait for the next offerwall load longer, separately from the other
// formats.
void AdmobManager::OnOfferwallAdLoadFailedEvent(const gma::LoadAdError& error) {
  Say("(OfferwallOnAdLoadFailed) error: " + error.message);
  AdManager::OfferwallAdLoadFailedEvent(error.message);
}

void AdmobManager::OnOfferwallAdOpenedEvent() {
  Say("(OfferwallOnAdOpenedEvent) ");
  AdManager::OfferwallAdShowedEvent(_currentSceneAd);
}

void AdmobManager::OnOfferwallAdShowSucceededEvent() { Say("(OfferwallOnAdShowSucceededEvent) "); }

void AdmobManager::OnOfferwallAdShowFailedEvent(const gma::AdError& error) {
  Say("(OfferwallOnAdShowFailedEvent)  error: " + error.message);
  AdManager::OfferwallAdShowFailedEvent(error.message, error.message);
}

void AdmobManager::OnOfferwallAdClickedEvent() {
  Say("(OfferwallOnAdClickedEvent) ");
  AdManager::OfferwallAdClickedEvent(_currentSceneAd);
}

void AdmobManager::OnOfferwallAdClosedEvent() {
  Say("(OfferwallOnAdClosedEvent) ");
  // AdManager notes the end time here, which keeps the return from this ad from bringing up
  // another offerwall straight away.
  AdManager::OfferwallAdClosedEvent(_currentSceneAd);
}

void AdmobManager::OnOfferwallAdPaidEvent(const gma::AdValue& value) {
  // The type text is what tells the formats apart in the revenue events; it follows AdManager's
  // naming, not the SDK's ad type.
  Paid("(OnOfferwallAdPaidEvent) ", SourceOf(_offerwallAd), "offerwall", value);
}

}  // namespace Velmora
