#pragma once

#include <mutex>

#include "platform/sdk/firebase/app_sdk.h"
#include "platform/sim/sim_scheduler.h"

// Firebase's dependency check on a simulated device: it answers the status it is set to after a short
// while. Thread-safe.
class SimulatedFirebaseApp final : public firebase::AppSdk {
 public:
  explicit SimulatedFirebaseApp(SimDelivery delivery = SimDelivery::Deterministic);

  Task<firebase::DependencyStatus> CheckAndFixDependenciesAsync() override;

  void SetDependencyStatus(firebase::DependencyStatus status);  // Available
  void SetCheckDuration(double seconds);                        // 0.2 s
  int CheckCount() const;

 private:
  mutable std::mutex mutex_;
  firebase::DependencyStatus status_ = firebase::DependencyStatus::Available;
  double checkDuration_ = 0.2;
  int checkCount_ = 0;
  SimScheduler scheduler_;  // last: stopped before the rest goes
};
