#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdk/gma/mobile_ads_sdk.h"
#include "platform/sim/sim_scheduler.h"

enum class SimAdFormat { Banner, Interstitial, Rewarded, AppOpen };

// How the viewer's next view of a full-screen ad goes.
enum class SimShowOutcome {
  // Watched to the end: opened, impression, paid event, the reward (rewarded kind), closed.
  Complete,
  // Closed before the end: opened, impression, paid event, closed; no reward.
  CloseEarly,
  // The SDK cannot show it: only the failed-to-show event.
  FailToShow,
};

struct SimAdLoad {
  SimAdFormat format;
  std::string adUnitId;
};

// Whoever watches the full-screen ads (a desktop window that draws them). Called from the delivery
// thread when an ad opens; the view then lasts until `finish` is called (from any thread, once), with
// true when it was watched to the end (a rewarded ad pays only then), instead of the set duration.
using SimAdViewer = std::function<void(SimAdFormat format, double duration, std::function<void(bool watched)> finish)>;

struct SimBannerPlacement {
  std::string adUnitId;
  gma::AdSize size;
  gma::AdPosition position;
};

// An ad network that answers like the real one: loads fill after a delay or fail with "No fill." or a
// network error, a full-screen ad can be shown once and then runs opened, impression (with its paid event)
// and, after the view's duration, reward and closed; a banner is visible until hidden and records an
// impression per loaded ad while visible. Thread-safe; callbacks come as the delivery mode says.
// Ads handed out stay safe to call after the simulator is gone (they do nothing then).
class SimulatedMobileAds final : public gma::MobileAdsSdk {
 public:
  explicit SimulatedMobileAds(SimDelivery delivery = SimDelivery::Deterministic);
  ~SimulatedMobileAds() override;
  SimulatedMobileAds(const SimulatedMobileAds&) = delete;
  SimulatedMobileAds& operator=(const SimulatedMobileAds&) = delete;

  void SetRequestConfiguration(const gma::RequestConfiguration& configuration) override;
  gma::RequestConfiguration GetRequestConfiguration() const override;
  void Initialize(gma::InitializationCallback onComplete) override;
  std::shared_ptr<gma::BannerView> CreateBannerView(const std::string& adUnitId, const gma::AdSize& size,
                                                    gma::AdPosition position) override;
  void LoadInterstitialAd(const std::string& adUnitId, const gma::AdRequest& request,
                          gma::AdLoadCallback<gma::InterstitialAd> onLoaded) override;
  void LoadRewardedAd(const std::string& adUnitId, const gma::AdRequest& request,
                      gma::AdLoadCallback<gma::RewardedAd> onLoaded) override;
  void LoadAppOpenAd(const std::string& adUnitId, const gma::AdRequest& request,
                     gma::AdLoadCallback<gma::AppOpenAd> onLoaded) override;

  // Behaviour, for the calls made after it is set.
  void SetInitializationDelay(double seconds);  // 0.5 s
  void SetLoadDelay(double seconds);            // 1 s
  void SetShowDuration(double seconds);         // 1 s, from opening to the end of the view
  void SetFill(SimAdFormat format, bool fill);  // on; off: loads of the kind fail with "No fill."
  // On; off, or when the engine's device has no network, every load fails with "Network error."
  void SetNetworkReachable(bool reachable);
  // For the next show of that kind only; afterwards views are complete again.
  void SetNextShowOutcome(SimAdFormat format, SimShowOutcome outcome);
  void SetClickOnShow(bool click);
  // None: views last the set duration and end as the outcome says.
  void SetViewer(SimAdViewer viewer);  // off; on: the viewer taps every full-screen ad shown
  // The value of each impression's paid event (USD estimates by default); none: no paid events.
  void SetAdValue(SimAdFormat format, std::optional<gma::AdValue> value);
  // The response details of loaded ads; by default the AdMob network filled the request.
  void SetResponseInfo(SimAdFormat format, std::optional<gma::ResponseInfo> info);
  void SetReward(gma::Reward reward);  // "coins" x 10
  // The viewer taps the banners that are loaded and visible.
  void ClickBanner();

  // What happened.
  int InitializeCount() const;
  std::vector<SimAdLoad> Loads() const;
  int ShowCount(SimAdFormat format) const;                   // shows of showable ads
  bool IsBannerVisible() const;                              // a loaded banner is visible and not destroyed
  std::vector<SimBannerPlacement> BannerPlacements() const;  // every banner view created
  std::thread::id DeliveryThreadId() const;

  struct Core;

 private:
  std::shared_ptr<Core> core_;
};
