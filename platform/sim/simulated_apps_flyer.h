#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/appsflyer/apps_flyer_sdk.h"
#include "platform/sim/sim_scheduler.h"

struct SimAFLogLine {
  std::string methodName;
  std::string text;
};

// The AppsFlyer SDK with a simulated attribution service. The dev key is kept but never written out and
// cannot be read back; tests compare it with WasInitializedWithDevKey. Conversion callbacks reach the
// receiver only once the SDK has been initialised and started. Thread-safe.
class SimulatedAppsFlyer final : public appsflyer::AppsFlyerSdk {
 public:
  explicit SimulatedAppsFlyer(SimDelivery delivery = SimDelivery::Deterministic);

  void SetIsDebug(bool debug) override;
  void InitSDK(const std::string& devKey, const std::string& appId, appsflyer::ConversionCallbacks callbacks) override;
  void StartSDK() override;
  std::string GetSdkVersion() const override;
  std::string GetPluginVersion() const override;
  // Kept for tests; also written to the engine's log in debug mode, as the SDK does.
  void AFLog(const std::string& methodName, const std::string& text) override;

  void SetVersions(std::string sdkVersion, std::string pluginVersion);  // "6.15.2", "6.15.3"
  // What the service reports after the start: an organic install by default; none: nothing.
  void SetConversionDataOnStart(std::optional<std::string> conversionData);
  void SetCallbackDelay(double seconds);  // 1 s

  // The service answers; ignored before the start.
  void TriggerConversionDataSuccess(std::string conversionData);
  void TriggerConversionDataFail(std::string error);
  void TriggerAppOpenAttribution(std::string attributionData);
  void TriggerAppOpenAttributionFailure(std::string error);

  bool IsDebug() const;
  bool IsInitialized() const;
  bool IsStarted() const;
  bool WasInitializedWithDevKey(std::string_view devKey) const;
  std::string AppId() const;
  std::vector<SimAFLogLine> LogLines() const;

 private:
  void Deliver(std::string text, std::function<void(const std::string&)> appsflyer::ConversionCallbacks::*member);

  mutable std::mutex mutex_;
  bool debug_ = false;
  bool initialized_ = false;
  bool started_ = false;
  std::string devKey_;
  std::string appId_;
  appsflyer::ConversionCallbacks callbacks_;
  std::string sdkVersion_ = "6.15.2";
  std::string pluginVersion_ = "6.15.3";
  std::optional<std::string> conversionDataOnStart_ = R"({"af_status":"Organic","is_first_launch":true})";
  double callbackDelay_ = 1.0;
  std::vector<SimAFLogLine> logLines_;
  SimScheduler scheduler_;  // last: stopped before the rest goes
};
