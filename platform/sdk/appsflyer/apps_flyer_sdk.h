#pragma once

#include <functional>
#include <string>

// The AppsFlyer attribution SDK: started with a dev key, it reports conversion and attribution data
// through the receiver given at initialisation (possibly on a thread of its own).
namespace appsflyer {

struct ConversionCallbacks {
  std::function<void(const std::string& conversionData)> onConversionDataSuccess;
  std::function<void(const std::string& error)> onConversionDataFail;
  std::function<void(const std::string& attributionData)> onAppOpenAttribution;
  std::function<void(const std::string& error)> onAppOpenAttributionFailure;
};

class AppsFlyerSdk {
 public:
  virtual ~AppsFlyerSdk() = default;
  virtual void SetIsDebug(bool debug) = 0;
  // `devKey` is a secret of the app: the SDK keeps it and never writes it out. `appId` is empty on Android.
  virtual void InitSDK(const std::string& devKey, const std::string& appId, ConversionCallbacks callbacks) = 0;
  virtual void StartSDK() = 0;
  virtual std::string GetSdkVersion() const = 0;
  virtual std::string GetPluginVersion() const = 0;
  // The SDK's own log, a line per call labelled with the calling method; written out in debug mode.
  virtual void AFLog(const std::string& methodName, const std::string& text) = 0;
};

}  // namespace appsflyer
