#pragma once

#include <memory>
#include <string>

#include "toolkit/app_settings.h"

namespace Velmora {

// Settings access, network status, the screen's safe area, the distribution channel and external links.
class AppUtils {
 public:
  // The settings asset as last loaded.
  static std::shared_ptr<AppSettings> _app_settings;

  // Loads the settings asset "AppSettings" (the engine hands back the one in memory); none when there is none.
  static std::shared_ptr<AppSettings> AppSettingsInstance();

  // "NOT_INTERNET", "INTERNET" (local-area network), "INTERNET_MOBILE" (carrier data) or "UNKNOW".
  static std::string NetworkStatus();
  static bool HasNetworkConnected();
  static bool IsPortrait();
  // The safe area's y in pixels, counted from the bottom edge.
  static float ScreenTopCY();
  // The screen height above the safe area, or 0.
  static float ScreenBottomCY();

  static bool IsPreinstalledPackage() { return false; }
  static bool IsCooperationPackage() { return false; }
  static std::string GetCooperationChannel() { return ""; }
  static std::string GetPackageChannel() { return "GooglePlay"; }

  // Each starts a routine that opens the settings' link (store page entry 1, privacy policy, terms of
  // service) through the platform; an empty link opens nothing.
  static void ProcessOpenAppstore();
  static void ProcessOpenPrivacyPolicy();
  static void ProcessOpenTermsOfService();
};

}  // namespace Velmora
