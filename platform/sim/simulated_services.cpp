/*
 * Configures the simulators from the options, then registers them as the current SDKs until
 * destruction.
 */
#include "platform/sim/simulated_services.h"

#include "platform/sdk/sdk.h"

// Files are applied before Sdk::Install, so the remote values are loaded by the time the SDKs can
// be reached. Install receives pointers to members, hence uninstalling before they are destroyed.
SimulatedServices::SimulatedServices(const SimulatedServicesOptions& options)
    : ads_(options.delivery),
      firebaseApp_(options.delivery),
      remoteConfig_(options.delivery),
      appsFlyer_(options.delivery) {
  if (options.analyticsEventFile) analytics_.SetEventFile(*options.analyticsEventFile);
  if (options.remoteConfigFile) remoteConfig_.LoadServerValues(*options.remoteConfigFile);
  Sdk::Install({&ads_, &firebaseApp_, &analytics_, &remoteConfig_, &crashlytics_, &appsFlyer_, &permissions_,
                &engineAnalytics_});
}

// The simulators stop (threads joined) as the members go, after nothing can reach them any more.
SimulatedServices::~SimulatedServices() { Sdk::Uninstall(); }

std::filesystem::path SimulatedServices::EventFileIn(const std::filesystem::path& dataDirectory) {
  return dataDirectory / "analytics_events.jsonl";
}
