/*
 * Default hooks for host-driven modules: starting one marks it ready at once, and both ticks
 * finish without doing anything.
 */
#include "toolkit/manager_module.h"

namespace Velmora {

bool ManagerModule::Initialize() { return !_initialized; }

FrameRoutine ManagerModule::ProcessWorking() {
  _initialized = true;
  return {};
}

FrameRoutine ManagerModule::ProcessUpdate(float /*delta*/) { return {}; }

FrameRoutine ManagerModule::ProcessDelayUpdate() { return {}; }

}  // namespace Velmora
