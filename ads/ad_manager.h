#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/task.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/frame_routine.h"
#include "toolkit/ad_setting_item.h"
#include "toolkit/manager_module_t.h"

namespace Velmora {

// The ad policy module: decides whether an ad may be shown, drives the network binding (load, ready, show),
// reacts to the network's notifications, reports revenue, keeps the banner up and offers an offerwall ad when
// the app comes back from the background. All state is static: one ad manager per app. Game code uses only
// IsRewardedVideoReady, IsInterstitialReady, ShowRewardedVideo and ShowInterstitial; none of them fails to
// its caller.
class AdManager : public ManagerModuleT<AdManager> {
 public:
  static constexpr std::string_view ModuleName = "AdManager";
  static Ref<AdManager> Instance;

  using RewardedCallback = std::function<void(bool rewarded)>;

  static int _numAttempts;
  static int _maxInitAttempts;
  static bool _inAdViewScene;
  static bool _inBannerScene;
  static std::optional<TaskCompletionSource<bool>> _tscAdShow;
  static std::optional<TaskCompletionSource<bool>> _tscAdRewarded;
  static RewardedCallback _callBackRewarded;
  // When the last full-screen ad ended, as local clock seconds; the moment the class was first used before.
  static double lastADTime;
  static int _interstitialChance;
  static std::shared_ptr<AdSettingItem> _currentSetting;

  // The working settings item; none when the settings hold no item at the selected position.
  static std::shared_ptr<AdSettingItem> currentSetting();
  static bool IsInitialized();

  static bool IsRewardedVideoReady();
  // A full-screen ad (interstitial, rewarded video or offerwall) has been shown and has not ended yet.
  static bool IsFullScreenAdShowing() { return _inAdViewScene; }
  static bool IsInterstitialReady();
  static bool IsOfferwallReady();
  static bool ShowRewardedVideo(const std::string& scene, RewardedCallback callback);
  static Task<bool> ShowRewardedVideoAsync(std::string scene, RewardedCallback callback);
  // -1 makes no protection check.
  static void ShowInterstitial(const std::string& scene, int protectiontValue);
  static void ShowOfferwall(const std::string& scene, int protectiontValue);
  static void LoadBanner();
  static void DisplayBanner();
  static void HideBanner();
  static void LoadInterstitial();
  static void LoadRewardedVideo();
  static void LoadOfferwall();
  static void SDKShowInterstitial(const std::string& scene);
  static void SDKShowRewardedVideo(const std::string& scene);
  static void SDKShowOfferwall(const std::string& scene);
  static void UpdateRemoteConfig();
  static void SdkInitAttempt();

  // Notifications of the network binding, on the main thread.
  static void SdkInitSuccessEvent(const std::string& mediation);
  static void SdkInitFailedEvent(const std::string& mediation, const std::string& reason);
  static void BannerAdLoadSuccessEvent();
  static void BannerAdLoadFailedEvent(const std::string& error);
  static void BannerAdClickedEvent();
  static void InterstitialAdLoadFailedEvent(const std::string& reason);
  static void InterstitialAdShowedEvent(const std::string& scene);
  static void InterstitialAdShowFailedEvent(const std::string& scene, const std::string& reason);
  static void InterstitialAdClosedEvent(const std::string& scene);
  static void InterstitialAdClickedEvent(const std::string& scene);
  static void RewardedvideoAdLoadFailedEvent(const std::string& reason);
  static void RewardedvideoAdShowedEvent(const std::string& scene);
  static void RewardedvideoAdShowFailedEvent(const std::string& scene, const std::string& reason);
  static void RewardedvideoAdEndedEvent(const std::string& scene);
  static void RewardedvideoAdClosedEvent(const std::string& scene);
  static void RewardedvideoAdRewardedEvent(const std::string& scene, const std::string& item, int amount);
  static void RewardedvideoAdClickedEvent(const std::string& scene);
  static void OfferwallAdLoadFailedEvent(const std::string& reason);
  static void OfferwallAdShowedEvent(const std::string& scene);
  static void OfferwallAdShowFailedEvent(const std::string& scene, const std::string& reason);
  static void OfferwallAdClosedEvent(const std::string& scene);
  static void OfferwallAdClickedEvent(const std::string& scene);
  // `adnetwork` is none when the network names no ad source; `revenue` as the binding gives it.
  static void PaidEvent(const std::optional<std::string>& adnetwork, const std::string& adtype,
                        const std::string& currency, double revenue);

  bool Initialize() override;
  FrameRoutine ProcessWorking() override;
  FrameRoutine ProcessDelayUpdate() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;

 private:
  FrameRoutine OfferwallChance();
};

}  // namespace Velmora
