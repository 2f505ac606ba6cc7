/*
 * Answers a dependency check with a task that a scheduled piece of work completes later. Work
 * still waiting at shutdown is dropped, so its task gets no result from here.
 */
#include "platform/sim/simulated_firebase_app.h"

SimulatedFirebaseApp::SimulatedFirebaseApp(SimDelivery delivery) : scheduler_(delivery) {}

Task<firebase::DependencyStatus> SimulatedFirebaseApp::CheckAndFixDependenciesAsync() {
  firebase::DependencyStatus status;
  double duration = 0;
  {
    std::lock_guard lock(mutex_);
    ++checkCount_;
    // Status and duration are read at the call; a later change applies to later checks only.
    status = status_;
    duration = checkDuration_;
  }
  TaskCompletionSource<firebase::DependencyStatus> source;
  scheduler_.Schedule(duration, [source, status]() mutable { source.TrySetResult(status); });
  return source.task();
}

void SimulatedFirebaseApp::SetDependencyStatus(firebase::DependencyStatus status) {
  std::lock_guard lock(mutex_);
  status_ = status;
}

void SimulatedFirebaseApp::SetCheckDuration(double seconds) {
  std::lock_guard lock(mutex_);
  checkDuration_ = seconds;
}

int SimulatedFirebaseApp::CheckCount() const {
  std::lock_guard lock(mutex_);
  return checkCount_;
}
