/*
 * Keeps the latest collection setting and, under the same mutex, the list of settings made,
 * repeats included, in the order of the calls.
 */
#include "platform/sim/simulated_crashlytics.h"

void SimulatedCrashlytics::SetCrashlyticsCollectionEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  enabled_ = enabled;
  switches_.push_back(enabled);
}

bool SimulatedCrashlytics::IsCrashlyticsCollectionEnabled() const {
  std::lock_guard lock(mutex_);
  return enabled_;
}

std::vector<bool> SimulatedCrashlytics::CollectionSwitches() const {
  std::lock_guard lock(mutex_);
  return switches_;
}
