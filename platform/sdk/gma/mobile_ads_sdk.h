#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Google Mobile Ads as the app uses it: the SDK start with its request configuration, the banner view and
// the three full-screen kinds (interstitial, rewarded, app open) with their events, ad values and rewards.
// Every callback may arrive on a thread of the SDK's own; receivers that touch the scene must hand the work
// to the main thread themselves.
namespace gma {

enum class MaxAdContentRating { Unspecified, G, PG, T, MA };
enum class TagForChildDirectedTreatment { Unspecified, False, True };
enum class TagForUnderAgeOfConsent { Unspecified, False, True };

// Applies to every request made after it is set.
struct RequestConfiguration {
  std::vector<std::string> testDeviceIds;
  MaxAdContentRating maxAdContentRating = MaxAdContentRating::Unspecified;
  TagForChildDirectedTreatment tagForChildDirectedTreatment = TagForChildDirectedTreatment::Unspecified;
  TagForUnderAgeOfConsent tagForUnderAgeOfConsent = TagForUnderAgeOfConsent::Unspecified;
};

enum class AdapterState { NotReady, Ready };

struct AdapterStatus {
  AdapterState initializationState = AdapterState::NotReady;
  std::string description;
  int latencyMillis = 0;
};

// The start's outcome per mediation adapter, by adapter class name.
struct InitializationStatus {
  std::map<std::string, AdapterStatus> adapterStatusMap;
};

using InitializationCallback = std::function<void(const InitializationStatus& status)>;

// A request with nothing set is the SDK's default request.
struct AdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class AdOrientation { Current, Portrait, Landscape };

struct AdSize {
  enum class Type { Standard, AnchoredAdaptive };
  // As a width: the full width of the screen.
  static constexpr int FullWidth = -1;

  int width = 320;
  int height = 50;  // 0 for adaptive sizes: the SDK picks the height for the device
  Type type = Type::Standard;
  AdOrientation orientation = AdOrientation::Current;

  static AdSize GetPortraitAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    return {width, 0, Type::AnchoredAdaptive, AdOrientation::Portrait};
  }
  bool operator==(const AdSize&) const = default;
};

// One mediation adapter's part in answering a request.
struct AdapterResponseInfo {
  std::string adapterClassName;
  std::optional<std::string> adSourceName;  // absent when the network gives none
  std::string adSourceId;
  std::string adSourceInstanceName;
  std::string adSourceInstanceId;
  std::int64_t latencyMillis = 0;
};

struct ResponseInfo {
  std::string responseId;
  std::string mediationAdapterClassName;
  // The adapter that filled the request; absent when none did or the SDK does not say.
  std::optional<AdapterResponseInfo> loadedAdapterResponseInfo;
  std::vector<AdapterResponseInfo> adapterResponses;
};

// Error codes of the SDK's own domain.
inline constexpr int kErrorCodeInternalError = 0;
inline constexpr int kErrorCodeInvalidRequest = 1;
inline constexpr int kErrorCodeNetworkError = 2;
inline constexpr int kErrorCodeNoFill = 3;
inline constexpr int kErrorCodeAdAlreadyUsed = 19;
inline constexpr char kErrorDomain[] = "com.google.android.gms.ads";

struct AdError {
  int code = kErrorCodeInternalError;
  std::string domain;
  std::string message;
};

struct LoadAdError : AdError {
  std::optional<ResponseInfo> responseInfo;
};

enum class PrecisionType { Unknown, Estimated, PublisherProvided, Precise };

// What an ad earned: `value` in millionths of the currency unit.
struct AdValue {
  std::int64_t value = 0;
  std::string currencyCode;
  PrecisionType precision = PrecisionType::Unknown;
};

struct Reward {
  std::string type;
  double amount = 0;
};

using PaidEventCallback = std::function<void(const AdValue& value)>;
using RewardCallback = std::function<void(const Reward& reward)>;

// Events of a full-screen ad once it is shown. Unset members are not called.
struct FullScreenContentCallbacks {
  std::function<void()> onAdFullScreenContentOpened;
  std::function<void()> onAdImpressionRecorded;
  std::function<void()> onAdClicked;
  std::function<void()> onAdFullScreenContentClosed;
  std::function<void(const AdError& error)> onAdFullScreenContentFailed;
};

struct BannerViewCallbacks {
  std::function<void()> onBannerAdLoaded;
  std::function<void(const LoadAdError& error)> onBannerAdLoadFailed;
  std::function<void()> onAdImpressionRecorded;
  std::function<void()> onAdClicked;
  std::function<void()> onAdFullScreenContentOpened;
  std::function<void()> onAdFullScreenContentClosed;
};

// A banner placed on the screen; visible from creation until hidden. Loading again replaces its ad.
// After Destroy it raises no more events and does nothing.
class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void SetCallbacks(BannerViewCallbacks callbacks) = 0;
  virtual void SetPaidEventCallback(PaidEventCallback callback) = 0;
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  virtual bool IsDestroyed() const = 0;
  virtual std::string GetAdUnitID() const = 0;
  // Absent until an ad has loaded.
  virtual std::optional<ResponseInfo> GetResponseInfo() const = 0;
};

// What the full-screen kinds share. An ad can be shown once: CanShowAd turns false when it is shown.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  virtual bool CanShowAd() const = 0;
  virtual void SetFullScreenContentCallbacks(FullScreenContentCallbacks callbacks) = 0;
  virtual void SetPaidEventCallback(PaidEventCallback callback) = 0;
  virtual std::string GetAdUnitID() const = 0;
  virtual std::optional<ResponseInfo> GetResponseInfo() const = 0;
  virtual void Destroy() = 0;
};

class InterstitialAd : public FullScreenAd {
 public:
  virtual void Show() = 0;
};

class AppOpenAd : public FullScreenAd {
 public:
  virtual void Show() = 0;
};

class RewardedAd : public FullScreenAd {
 public:
  // `onUserEarnedReward` runs only when the viewer watched to the end, before the ad closes.
  virtual void Show(RewardCallback onUserEarnedReward) = 0;
  virtual Reward GetRewardItem() const = 0;
};

// A load's outcome: the ad, or no ad and the error.
template <class Ad>
using AdLoadCallback = std::function<void(std::shared_ptr<Ad> ad, const std::optional<LoadAdError>& error)>;

// The SDK's entry points.
class MobileAdsSdk {
 public:
  virtual ~MobileAdsSdk() = default;

  virtual void SetRequestConfiguration(const RequestConfiguration& configuration) = 0;
  virtual RequestConfiguration GetRequestConfiguration() const = 0;
  // Starts the SDK and its mediation adapters; `onComplete` runs once they have answered.
  virtual void Initialize(InitializationCallback onComplete) = 0;

  virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& adUnitId, const AdSize& size,
                                                       AdPosition position) = 0;
  virtual void LoadInterstitialAd(const std::string& adUnitId, const AdRequest& request,
                                  AdLoadCallback<InterstitialAd> onLoaded) = 0;
  virtual void LoadRewardedAd(const std::string& adUnitId, const AdRequest& request,
                              AdLoadCallback<RewardedAd> onLoaded) = 0;
  virtual void LoadAppOpenAd(const std::string& adUnitId, const AdRequest& request,
                             AdLoadCallback<AppOpenAd> onLoaded) = 0;
};

}  // namespace gma
