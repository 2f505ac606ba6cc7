/*
 * Acts as an AppsFlyer SDK that keeps its settings and log lines in memory and answers through a
 * scheduler. InitSDK stores the callbacks, StartSDK then opens the way for deliveries, and both
 * the data sent at the start and the Trigger calls go through Deliver. One mutex guards the state,
 * and it is released before anything is scheduled or a receiver runs.
 */
#include "platform/sim/simulated_apps_flyer.h"

#include <utility>

#include "platform/core/log.h"

using Callbacks = appsflyer::ConversionCallbacks;

SimulatedAppsFlyer::SimulatedAppsFlyer(SimDelivery delivery) : scheduler_(delivery) {}

void SimulatedAppsFlyer::SetIsDebug(bool debug) {
  std::lock_guard lock(mutex_);
  debug_ = debug;
}

void SimulatedAppsFlyer::InitSDK(const std::string& devKey, const std::string& appId, Callbacks callbacks) {
  // An empty key only earns a warning: the values are stored and the SDK counts as initialised all
  // the same.
  if (devKey.empty()) Log::Warning("AppsFlyer: initialised without a dev key; attribution will not work");
  std::lock_guard lock(mutex_);
  devKey_ = devKey;
  appId_ = appId;
  // A second call replaces the callbacks for later deliveries; those already scheduled keep the
  // copy they took.
  callbacks_ = std::move(callbacks);
  initialized_ = true;
}

void SimulatedAppsFlyer::StartSDK() {
  std::optional<std::string> conversionData;
  {
    std::lock_guard lock(mutex_);
    if (!initialized_) {
      Log::Warning("AppsFlyer: started before it was initialised; ignored");
      return;
    }
    started_ = true;
    // Copied here and delivered after the block, because Deliver locks the same non-recursive
    // mutex. started_ has to be set first, or Deliver would drop the text. A repeated start sends
    // the data again.
    conversionData = conversionDataOnStart_;
  }
  if (conversionData) Deliver(std::move(*conversionData), &Callbacks::onConversionDataSuccess);
}

std::string SimulatedAppsFlyer::GetSdkVersion() const {
  std::lock_guard lock(mutex_);
  return sdkVersion_;
}

std::string SimulatedAppsFlyer::GetPluginVersion() const {
  std::lock_guard lock(mutex_);
  return pluginVersion_;
}

void SimulatedAppsFlyer::AFLog(const std::string& methodName, const std::string& text) {
  bool debug = false;
  {
    std::lock_guard lock(mutex_);
    logLines_.push_back({methodName, text});
    debug = debug_;
  }
  if (debug) Log::Info("AppsFlyer: " + methodName + ": " + text);
}

void SimulatedAppsFlyer::SetVersions(std::string sdkVersion, std::string pluginVersion) {
  std::lock_guard lock(mutex_);
  sdkVersion_ = std::move(sdkVersion);
  pluginVersion_ = std::move(pluginVersion);
}

void SimulatedAppsFlyer::SetConversionDataOnStart(std::optional<std::string> conversionData) {
  std::lock_guard lock(mutex_);
  conversionDataOnStart_ = std::move(conversionData);
}

void SimulatedAppsFlyer::SetCallbackDelay(double seconds) {
  std::lock_guard lock(mutex_);
  callbackDelay_ = seconds;
}

void SimulatedAppsFlyer::TriggerConversionDataSuccess(std::string conversionData) {
  Deliver(std::move(conversionData), &Callbacks::onConversionDataSuccess);
}

void SimulatedAppsFlyer::TriggerConversionDataFail(std::string error) {
  Deliver(std::move(error), &Callbacks::onConversionDataFail);
}

void SimulatedAppsFlyer::TriggerAppOpenAttribution(std::string attributionData) {
  Deliver(std::move(attributionData), &Callbacks::onAppOpenAttribution);
}

void SimulatedAppsFlyer::TriggerAppOpenAttributionFailure(std::string error) {
  Deliver(std::move(error), &Callbacks::onAppOpenAttributionFailure);
}

// The member pointer picks which of the stored callbacks gets the text. Callback and delay are
// fixed at this moment: with a delay of 1 s, a SetCallbackDelay(5) made just afterwards does not
// hold this text back.
void SimulatedAppsFlyer::Deliver(std::string text, std::function<void(const std::string&)> Callbacks::*member) {
  std::function<void(const std::string&)> callback;
  double delay = 0;
  {
    std::lock_guard lock(mutex_);
    if (!started_) return;
    callback = callbacks_.*member;
    delay = callbackDelay_;
  }
  if (!callback) return;
  // The work owns copies of callback and text and runs without mutex_, so a receiver may call back
  // into this object.
  scheduler_.Schedule(delay, [callback, text = std::move(text)] { callback(text); });
}

bool SimulatedAppsFlyer::IsDebug() const {
  std::lock_guard lock(mutex_);
  return debug_;
}

bool SimulatedAppsFlyer::IsInitialized() const {
  std::lock_guard lock(mutex_);
  return initialized_;
}

bool SimulatedAppsFlyer::IsStarted() const {
  std::lock_guard lock(mutex_);
  return started_;
}

bool SimulatedAppsFlyer::WasInitializedWithDevKey(std::string_view devKey) const {
  std::lock_guard lock(mutex_);
  return initialized_ && devKey_ == devKey;
}

std::string SimulatedAppsFlyer::AppId() const {
  std::lock_guard lock(mutex_);
  return appId_;
}

std::vector<SimAFLogLine> SimulatedAppsFlyer::LogLines() const {
  std::lock_guard lock(mutex_);
  return logLines_;
}
