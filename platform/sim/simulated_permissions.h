#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/device/android_permissions.h"
#include "platform/sim/sim_scheduler.h"

enum class SimPermissionAnswer { Grant, Deny, DenyAndDontAskAgain };

// A simulated phone's run-time permissions. Install-time permissions (vibration, network) are granted from
// the start; a request shows a dialog whose answer, as set per permission (grant by default), arrives on the
// main thread after the answer delay. After "deny and don't ask again" requests are denied without a
// dialog. Every request is recorded. Main thread only, like the system's dialogs.
class SimulatedPermissions final : public AndroidPermissions {
 public:
  SimulatedPermissions();

  bool HasUserAuthorizedPermission(const std::string& permission) const override;
  void RequestUserPermission(const std::string& permission, PermissionCallbacks callbacks) override;

  void SetAnswer(const std::string& permission, SimPermissionAnswer answer);
  void SetAnswerDelay(double seconds);  // 0: the next frame
  void Grant(const std::string& permission);
  void Revoke(const std::string& permission);

  std::vector<std::string> Requests() const { return requests_; }
  int DialogCount() const { return dialogs_; }

 private:
  void Answer(const std::string& permission, const PermissionCallbacks& callbacks);

  std::set<std::string> granted_;
  std::set<std::string> neverAskAgain_;
  std::map<std::string, SimPermissionAnswer> answers_;
  double answerDelay_ = 0;
  std::vector<std::string> requests_;
  int dialogs_ = 0;
  SimScheduler scheduler_{SimDelivery::Deterministic};
};
