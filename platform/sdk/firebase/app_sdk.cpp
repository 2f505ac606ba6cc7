/*
 * Maps each outcome of the Firebase dependency check to a string literal, so callers may keep the
 * pointer and must not free it.
 */
#include "platform/sdk/firebase/app_sdk.h"

namespace firebase {

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  // Reached only by a value that matches no enumerator, such as a cast integer, so the result is
  // never null.
  return "UnavailableOther";
}

}  // namespace firebase
