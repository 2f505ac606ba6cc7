/*
 * Answers permission requests from sets held in memory. A request is recorded at once, its answer
 * is scheduled, and Answer works out the result on delivery, so changes made in between count.
 */
#include "platform/sim/simulated_permissions.h"

SimulatedPermissions::SimulatedPermissions()
    : granted_{"android.permission.VIBRATE", "android.permission.INTERNET", "android.permission.ACCESS_NETWORK_STATE"} {
}

bool SimulatedPermissions::HasUserAuthorizedPermission(const std::string& permission) const {
  return granted_.count(permission) > 0;
}

// A permission already granted or marked never-ask-again needs no dialog, so its answer is
// scheduled with delay 0 and the dialog count stays as it was.
void SimulatedPermissions::RequestUserPermission(const std::string& permission, PermissionCallbacks callbacks) {
  requests_.push_back(permission);
  bool dialog = !granted_.count(permission) && !neverAskAgain_.count(permission);
  if (dialog) ++dialogs_;
  scheduler_.Schedule(dialog ? answerDelay_ : 0,
                      [this, permission, callbacks = std::move(callbacks)] { Answer(permission, callbacks); });
}

// Reads the sets afresh: a Grant made while the dialog is pending wins over the set answer.
// Missing callbacks are skipped.
void SimulatedPermissions::Answer(const std::string& permission, const PermissionCallbacks& callbacks) {
  auto answered = [&](const std::function<void(const std::string&)>& callback) {
    if (callback) callback(permission);
  };
  if (granted_.count(permission)) return answered(callbacks.permissionGranted);
  if (neverAskAgain_.count(permission)) return answered(callbacks.permissionDeniedAndDontAskAgain);
  auto found = answers_.find(permission);
  SimPermissionAnswer answer = found == answers_.end() ? SimPermissionAnswer::Grant : found->second;
  switch (answer) {
    case SimPermissionAnswer::Grant: granted_.insert(permission); return answered(callbacks.permissionGranted);
    case SimPermissionAnswer::Deny: return answered(callbacks.permissionDenied);
    case SimPermissionAnswer::DenyAndDontAskAgain:
      neverAskAgain_.insert(permission);
      return answered(callbacks.permissionDeniedAndDontAskAgain);
  }
}

void SimulatedPermissions::SetAnswer(const std::string& permission, SimPermissionAnswer answer) {
  answers_[permission] = answer;
}

void SimulatedPermissions::SetAnswerDelay(double seconds) { answerDelay_ = seconds; }

// Clearing the never-ask-again mark means that after a later Revoke a request shows a dialog
// again.
void SimulatedPermissions::Grant(const std::string& permission) {
  granted_.insert(permission);
  neverAskAgain_.erase(permission);
}

// Leaves the set answer and any never-ask-again mark in place.
void SimulatedPermissions::Revoke(const std::string& permission) { granted_.erase(permission); }
