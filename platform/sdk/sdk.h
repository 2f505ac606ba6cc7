#pragma once

class AndroidPermissions;
class EngineAnalytics;
namespace gma {
class MobileAdsSdk;
}
namespace firebase {
class AppSdk;
}
namespace firebase::analytics {
class AnalyticsSdk;
}
namespace firebase::remote_config {
class RemoteConfigSdk;
}
namespace firebase::crashlytics {
class CrashlyticsSdk;
}
namespace appsflyer {
class AppsFlyerSdk;
}

// The outside SDKs of this run, installed by the platform's start-up (the real SDKs on a device, the
// simulators headless and on the desktop) and reached by the app only through these accessors.
// Reaching an SDK while none is installed is a programmer's mistake.
class Sdk {
 public:
  // Not owned: whoever installs them keeps them alive until Uninstall.
  struct Services {
    gma::MobileAdsSdk* ads = nullptr;
    firebase::AppSdk* firebaseApp = nullptr;
    firebase::analytics::AnalyticsSdk* analytics = nullptr;
    firebase::remote_config::RemoteConfigSdk* remoteConfig = nullptr;
    firebase::crashlytics::CrashlyticsSdk* crashlytics = nullptr;
    appsflyer::AppsFlyerSdk* appsFlyer = nullptr;
    AndroidPermissions* permissions = nullptr;
    EngineAnalytics* engineAnalytics = nullptr;
  };

  // One set at a time; every member must be set.
  static void Install(const Services& services);
  static void Uninstall();
  static bool IsInstalled();

  static gma::MobileAdsSdk& Ads();
  static firebase::AppSdk& FirebaseApp();
  static firebase::analytics::AnalyticsSdk& Analytics();
  static firebase::remote_config::RemoteConfigSdk& RemoteConfig();
  static firebase::crashlytics::CrashlyticsSdk& Crashlytics();
  static appsflyer::AppsFlyerSdk& AppsFlyer();
  static AndroidPermissions& Permissions();
  static EngineAnalytics& EngineAnalyticsSwitches();
};
