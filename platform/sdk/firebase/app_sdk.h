#pragma once

#include "platform/core/task.h"

// Firebase App: the check that the device has what Firebase needs, fixing what it can.
namespace firebase {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdateRequired,
  UnavailableUpdating,
  UnavailableOther,
};

// The status's name as the SDK spells it, e.g. "UnavailableUpdateRequired".
const char* DependencyStatusName(DependencyStatus status);

class AppSdk {
 public:
  virtual ~AppSdk() = default;
  // Completes with Available when Firebase can be used, otherwise with the reason. The task may complete
  // on another thread; awaiting it resumes on the main thread.
  virtual Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
};

}  // namespace firebase
