/*
 * Runs the toolkit's modules as routines under one persistent object. Initialize creates that
 * object and starts ProcessWorking, which loads and starts the first modules and then stays in the
 * endless loop of ProcessUpdate. Register files a new module as started or waiting; waiting ones
 * are started at the end of a loop pass and get their first tick in the next. The state is static,
 * so a reset hook clears it between engine runs.
 */
#include "toolkit/app_manager.h"

#include <functional>
#include <unordered_map>
#include <utility>

#include "platform/core/log.h"
#include "toolkit/dispatcher.h"
#include "toolkit/tasks.h"

namespace Velmora {

Ref<AppManager> AppManager::Instance;
bool AppManager::_loading = false;
bool AppManager::_initialized = false;
int AppManager::_module_index = 0;
std::vector<Ref<ManagerModule>> AppManager::_modules;
std::vector<Ref<ManagerModule>> AppManager::_modules_delay;

namespace {

// The exact type each registered module was created as; kept by component serial so that an entry whose
// component has gone still has its type.
std::unordered_map<std::uint64_t, std::type_index>& ModuleTypes() {
  static std::unordered_map<std::uint64_t, std::type_index> types;
  return types;
}

constexpr float kSlowTickSeconds = 60.0f;

// Module operations run as routines of the module: a failure, raised at once or after a wait, ends that
// routine and is logged by the routine machinery; the host goes on.
FrameRoutine Guarded(std::function<FrameRoutine()> operation) { co_await operation(); }

void RunOperation(ManagerModule& module, std::function<FrameRoutine()> operation) {
  module.StartRoutine(Guarded(std::move(operation)));
}

// Statics outlive an engine run. If _initialized stayed true, the next run's Initialize would
// return without creating a host.
void ResetHost() {
  AppManager::Instance = {};
  AppManager::_loading = false;
  AppManager::_initialized = false;
  AppManager::_module_index = 0;
  AppManager::_modules.clear();
  AppManager::_modules_delay.clear();
  ModuleTypes().clear();
}

}  // namespace

void AppManager::Initialize() {
  // A local static is initialized once per process, so repeated calls register the hook only once.
  static const bool resetRegistered = [] {
    Engine::RegisterStaticReset(ResetHost);
    return true;
  }();
  (void)resetRegistered;
  if (_initialized) return;
  Log::Info(Name() + " Initialize ...");
  _loading = true;
  SceneObject object = SceneObject::Create(TAGName());
  Instance = Utils::FindComponent<AppManager>(object);
  object.MarkPersistent();
  Instance->StartRoutine(Instance->ProcessWorking());
}

void AppManager::LoadModules() { InitializeModule<Dispatcher>(true); }

void AppManager::StartModuleWorks(std::vector<Ref<ManagerModule>> list) {
  for (const Ref<ManagerModule>& module : list) {
    if (!module) continue;
    module->_start_working = 0;
    RunOperation(*module, [module] { return module->ProcessWorking(); });
  }
}

FrameRoutine AppManager::ProcessWorking() {
  _loading = false;
  // Loading comes first because Dispatcher registers straight into _modules, the list started two
  // lines below.
  LoadModules();
  _initialized = true;
  StartModuleWorks(_modules);
  co_await ProcessUpdate();
}

FrameRoutine AppManager::ProcessUpdate() {
  float recorded = 0;
  float slowTickSum = 0;
  for (;;) {
    // The real elapsed time is measured and handed on, since a wait may overshoot one second.
    recorded = Time::fixedTime();
    co_await Tasks::WaitForOneSecond();
    const float delta = Time::fixedTime() - recorded;

    // By index over the entries present now: a tick call may add modules.
    const std::size_t count = _modules.size();
    for (std::size_t i = 0; i < count; ++i) {
      // Held by copy: a tick that adds to _modules can reallocate the vector and leave a reference
      // dangling.
      Ref<ManagerModule> module = _modules[i];
      if (!module) continue;
      module->_start_working += delta;
      if (module->_update_status == ModuleStatus::Starting) continue;
      module->_update_status = ModuleStatus::Starting;
      RunOperation(*module, [module, delta] { return module->ProcessUpdate(delta); });
      if (module) module->_update_status = ModuleStatus::Ended;
    }

    slowTickSum += delta;
    if (slowTickSum >= kSlowTickSeconds) {
      const std::size_t slowCount = _modules.size();
      for (std::size_t i = 0; i < slowCount; ++i) {
        Ref<ManagerModule> module = _modules[i];
        if (module) RunOperation(*module, [module] { return module->ProcessDelayUpdate(); });
      }
      // The excess is dropped, not carried over: with passes of 1.02 s the 59th reaches 60.18 and
      // counting restarts from 0.
      slowTickSum = 0;
    }

    if (!_modules_delay.empty()) {
      // The waiting list is emptied before anything starts, so modules registered during these
      // starts wait for the next pass.
      std::vector<Ref<ManagerModule>> starting = std::exchange(_modules_delay, {});
      StartModuleWorks(starting);
      _modules.insert(_modules.end(), starting.begin(), starting.end());
    }
  }
}

bool AppManager::IsOfType(const Ref<ManagerModule>& module, std::type_index type) {
  // The lookup goes by serial and the stored type must be equal; an unregistered serial gives
  // false.
  auto found = ModuleTypes().find(module.id().serial);
  return found != ModuleTypes().end() && found->second == type;
}

void AppManager::Register(const Ref<ManagerModule>& module, std::type_index type, bool inherit) {
  ModuleTypes().emplace(module.id().serial, type);
  (inherit ? _modules : _modules_delay).push_back(module);
  // Incremented first, so indices begin at 1 and run in registration order across both lists.
  module->_index = ++_module_index;
}

void AppManager::LogDuplicate(std::string_view name) {
  Log::Error(TAGName() + " Module " + std::string(name) + " exist.");
}

}  // namespace Velmora
