#pragma once

#include <filesystem>
#include <optional>

#include "platform/sim/sim_scheduler.h"
#include "platform/sim/simulated_apps_flyer.h"
#include "platform/sim/simulated_crashlytics.h"
#include "platform/sim/simulated_engine_analytics.h"
#include "platform/sim/simulated_firebase_analytics.h"
#include "platform/sim/simulated_firebase_app.h"
#include "platform/sim/simulated_mobile_ads.h"
#include "platform/sim/simulated_permissions.h"
#include "platform/sim/simulated_remote_config.h"

struct SimulatedServicesOptions {
  // For the ad network, Firebase and AppsFlyer; permission answers always come on the main thread.
  // Deterministic delivery is driven by the engine's frames, so the SDKs must then be called on its main
  // thread; threaded delivery takes calls from any thread, as the real SDKs do.
  SimDelivery delivery = SimDelivery::Deterministic;
  // Desktop: every analytics event is also appended to this file as a JSON line.
  std::optional<std::filesystem::path> analyticsEventFile;
  // The remote-config server's values (a flat JSON object); none: the server has no values.
  std::optional<std::filesystem::path> remoteConfigFile;
};

// Every simulated SDK of the headless and desktop platforms, installed as this run's SDKs (Sdk::Ads() and
// the rest) for as long as it lives. Tests reach the simulators through it to set them up and read them.
class SimulatedServices {
 public:
  explicit SimulatedServices(const SimulatedServicesOptions& options = {});
  ~SimulatedServices();
  SimulatedServices(const SimulatedServices&) = delete;
  SimulatedServices& operator=(const SimulatedServices&) = delete;

  // "<dataDirectory>/analytics_events.jsonl".
  static std::filesystem::path EventFileIn(const std::filesystem::path& dataDirectory);

  SimulatedMobileAds& ads() { return ads_; }
  SimulatedFirebaseApp& firebaseApp() { return firebaseApp_; }
  SimulatedFirebaseAnalytics& analytics() { return analytics_; }
  SimulatedRemoteConfig& remoteConfig() { return remoteConfig_; }
  SimulatedCrashlytics& crashlytics() { return crashlytics_; }
  SimulatedAppsFlyer& appsFlyer() { return appsFlyer_; }
  SimulatedPermissions& permissions() { return permissions_; }
  SimulatedEngineAnalytics& engineAnalytics() { return engineAnalytics_; }

 private:
  SimulatedMobileAds ads_;
  SimulatedFirebaseApp firebaseApp_;
  SimulatedFirebaseAnalytics analytics_;
  SimulatedRemoteConfig remoteConfig_;
  SimulatedCrashlytics crashlytics_;
  SimulatedAppsFlyer appsFlyer_;
  SimulatedPermissions permissions_;
  SimulatedEngineAnalytics engineAnalytics_;
};
