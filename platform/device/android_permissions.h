#pragma once

#include <functional>
#include <string>

// Android run-time permissions, e.g. "android.permission.POST_NOTIFICATIONS". A request shows the
// system's dialog; its answer arrives later on the main thread through the callbacks given.
struct PermissionCallbacks {
  std::function<void(const std::string& permission)> permissionGranted;
  std::function<void(const std::string& permission)> permissionDenied;
  std::function<void(const std::string& permission)> permissionDeniedAndDontAskAgain;
};

class AndroidPermissions {
 public:
  virtual ~AndroidPermissions() = default;
  virtual bool HasUserAuthorizedPermission(const std::string& permission) const = 0;
  // Pass {} when the answer does not matter.
  virtual void RequestUserPermission(const std::string& permission, PermissionCallbacks callbacks) = 0;
};
