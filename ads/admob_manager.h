#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sdk/gma/mobile_ads_sdk.h"
#include "toolkit/ad_setting_item.h"
#include "toolkit/manager_module_t.h"

namespace Velmora {

// Connects the ad manager to Google Mobile Ads: starts the SDK, holds at most one ad per format, loads and
// shows them, and turns every SDK callback into a log line and, where the ad manager wants one, a
// notification. The SDK may call back on a thread of its own; every callback is handed to the main thread
// first, because the notifications end in game callbacks that touch the scene.
class AdmobManager : public ManagerModuleT<AdmobManager> {
 public:
  static constexpr std::string_view ModuleName = "AdmobManager";

  static std::shared_ptr<AdSettingItem> _settingAd;
  static std::string _currentSceneAd;
  static std::shared_ptr<gma::BannerView> _bannerView;
  static std::shared_ptr<gma::InterstitialAd> _interstitialAd;
  static std::shared_ptr<gma::RewardedAd> _rewardedvideoAd;
  static std::shared_ptr<gma::AppOpenAd> _offerwallAd;

  static void InitAttempt();
  static void LoadBanner();
  static void ShowBanner();
  static void HideBanner();
  // 1 when a showable ad is already held and nothing was started, 0 when a load was started.
  static std::int32_t RequestInterstitial();
  static std::int32_t RequestRewardedVideo();
  static std::int32_t RequestOfferwall();
  static bool IsInterstitialReady();
  static bool IsRewardedVideoAvailable();
  static bool IsOfferwallReady();
  static void ShowInterstitial(const std::string& scene);
  static void ShowRewardedVideo(const std::string& scene);
  static void ShowOfferwall(const std::string& scene);

  // SDK handlers, run on the main thread.
  static void OnSDKInitializationCompletedEvent(const gma::InitializationStatus& status);
  static void OnBannerAdReadyEvent();
  static void OnBannerAdLoadFailedEvent(const gma::LoadAdError& error);
  static void OnBannerAdClickedEvent();
  static void OnBannerAdPaidEvent(const gma::AdValue& value);
  static void OnInterstitialAdReadyEvent();
  static void OnInterstitialAdLoadFailedEvent(const gma::LoadAdError& error);
  static void OnInterstitialAdOpenedEvent();
  static void OnInterstitialAdShowSucceededEvent();
  static void OnInterstitialAdShowFailedEvent(const gma::AdError& error);
  static void OnInterstitialAdClickedEvent();
  static void OnInterstitialAdClosedEvent();
  static void OnInterstitialAdPaidEvent(const gma::AdValue& value);
  static void OnRewardedVideoAdReadyEvent();
  static void OnRewardedVideoAdLoadFailedEvent(const gma::LoadAdError& error);
  static void OnRewardedVideoAdOpenedEvent();
  static void OnRewardedVideoAdShowSucceededEvent();
  static void OnRewardedVideoAdShowFailedEvent(const gma::AdError& error);
  static void OnRewardedVideoAdClickedEvent();
  static void OnRewardedVideoAdClosedEvent();
  static void OnRewardedVideoAdRewardedEvent(const gma::Reward& reward);
  static void OnRewardedVideoAdPaidEvent(const gma::AdValue& value);
  static void OnOfferwallAdReadyEvent();
  static void OnOfferwallAdLoadFailedEvent(const gma::LoadAdError& error);
  static void OnOfferwallAdOpenedEvent();
  static void OnOfferwallAdShowSucceededEvent();
  static void OnOfferwallAdShowFailedEvent(const gma::AdError& error);
  static void OnOfferwallAdClickedEvent();
  static void OnOfferwallAdClosedEvent();
  static void OnOfferwallAdPaidEvent(const gma::AdValue& value);

  // Starts the SDK at once.
  bool Initialize() override;
};

}  // namespace Velmora
