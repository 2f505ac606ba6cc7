/*
 * Holds the one set of SDK pointers that the static accessors hand out. Install fills it,
 * Uninstall clears it and the accessors read it through Get, all under the same mutex. Install
 * must come before the first accessor call, and Uninstall after the last.
 */
#include "platform/sdk/sdk.h"

#include <cassert>
#include <mutex>

namespace {

// SDK threads may reach the accessors too, so the set is read under a lock.
std::mutex servicesMutex;
bool installed = false;
Sdk::Services services;

// The lock covers the lookup alone: the caller uses the reference after it is released, so the SDK
// object must outlive that use.
template <class T>
T& Get(T* Sdk::Services::*member) {
  std::lock_guard lock(servicesMutex);
  assert(installed && "no SDK services are installed");
  return *(services.*member);
}

}  // namespace

void Sdk::Install(const Services& set) {
  assert(set.ads && set.firebaseApp && set.analytics && set.remoteConfig && set.crashlytics && set.appsFlyer &&
         set.permissions && set.engineAnalytics && "every SDK must be given");
  std::lock_guard lock(servicesMutex);
  assert(!installed && "SDK services are installed already");
  services = set;
  installed = true;
}

// Deletes nothing, as the pointers are not owned; afterwards Install may be called again.
void Sdk::Uninstall() {
  std::lock_guard lock(servicesMutex);
  services = {};
  installed = false;
}

bool Sdk::IsInstalled() {
  std::lock_guard lock(servicesMutex);
  return installed;
}

gma::MobileAdsSdk& Sdk::Ads() { return Get(&Services::ads); }
firebase::AppSdk& Sdk::FirebaseApp() { return Get(&Services::firebaseApp); }
firebase::analytics::AnalyticsSdk& Sdk::Analytics() { return Get(&Services::analytics); }
firebase::remote_config::RemoteConfigSdk& Sdk::RemoteConfig() { return Get(&Services::remoteConfig); }
firebase::crashlytics::CrashlyticsSdk& Sdk::Crashlytics() { return Get(&Services::crashlytics); }
appsflyer::AppsFlyerSdk& Sdk::AppsFlyer() { return Get(&Services::appsFlyer); }
AndroidPermissions& Sdk::Permissions() { return Get(&Services::permissions); }
EngineAnalytics& Sdk::EngineAnalyticsSwitches() { return Get(&Services::engineAnalytics); }
