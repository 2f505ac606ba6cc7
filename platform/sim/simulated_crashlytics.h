#pragma once

#include <mutex>
#include <vector>

#include "platform/sdk/firebase/crashlytics_sdk.h"

// Crashlytics' collection switch, with every setting made recorded. On until switched off.
class SimulatedCrashlytics final : public firebase::crashlytics::CrashlyticsSdk {
 public:
  void SetCrashlyticsCollectionEnabled(bool enabled) override;
  bool IsCrashlyticsCollectionEnabled() const override;

  std::vector<bool> CollectionSwitches() const;

 private:
  mutable std::mutex mutex_;
  bool enabled_ = true;
  std::vector<bool> switches_;
};
