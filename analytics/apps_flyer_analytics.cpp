#include "analytics/apps_flyer_analytics.h"

#include <memory>

#include "platform/core/log.h"
#include "platform/scene/engine.h"
#include "platform/sdk/appsflyer/apps_flyer_sdk.h"
#include "platform/sdk/sdk.h"
#include "toolkit/app_utils.h"

namespace Velmora {

Ref<AppsFlyerAnalytics> AppsFlyerAnalytics::_instance;
bool AppsFlyerAnalytics::IsDebug = false;

namespace {

// The SDK may call back on a thread of its own; its log is reached from the main thread, where the SDK
// set-up lives.
void PassToSdkLog(const char* methodName, const std::string& text) {
  Engine::PostToMainThread([methodName, text] {
    if (Sdk::IsInstalled()) Sdk::AppsFlyer().AFLog(methodName, text);
  });
}

}  // namespace

bool AppsFlyerAnalytics::IsInitialized() { return _instance && _instance->Initialized(); }

bool AppsFlyerAnalytics::Initialize() {
  if (_initialized) return false;
  Log::Info(TAGName() + " Initialize...");
  std::shared_ptr<AppSettings> settings = AppUtils::AppSettingsInstance();
  appsflyer::AppsFlyerSdk& sdk = Sdk::AppsFlyer();
  sdk.SetIsDebug(IsDebug);
  // The dev key goes to the SDK only; it is never written out.
  sdk.InitSDK(settings ? settings->appsFlyerDevKey : std::string(), "",
              appsflyer::ConversionCallbacks{onConversionDataSuccess, onConversionDataFail, onAppOpenAttribution,
                                             onAppOpenAttributionFailure});
  sdk.StartSDK();
  Log::Info(TAGName() + " AppsFlyer version: " + sdk.GetSdkVersion() + ", " + sdk.GetPluginVersion());
  _initialized = true;
  return true;
}

void AppsFlyerAnalytics::onConversionDataSuccess(const std::string& conversionData) {
  PassToSdkLog("didReceiveConversionData", conversionData);
}

void AppsFlyerAnalytics::onConversionDataFail(const std::string& error) {
  PassToSdkLog("didReceiveConversionDataWithError", error);
}

void AppsFlyerAnalytics::onAppOpenAttribution(const std::string& attributionData) {
  PassToSdkLog("onAppOpenAttribution", attributionData);
}

void AppsFlyerAnalytics::onAppOpenAttributionFailure(const std::string& error) {
  PassToSdkLog("onAppOpenAttributionFailure", error);
}

}  // namespace Velmora
