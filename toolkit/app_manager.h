#pragma once

#include <cassert>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/scene/component_ref.h"
#include "platform/scene/engine.h"
#include "platform/scene/frame_routine.h"
#include "platform/scene/scene_object.h"
#include "toolkit/component_module.h"
#include "toolkit/manager_module.h"
#include "toolkit/module_instance_attribute.h"
#include "toolkit/utils.h"

namespace Velmora {

// The persistent host of the toolkit's modules. It starts when the app loads, before the first scene, and
// creates its one known module, Dispatcher; every other module is created through InitializeModule. It ticks
// the started modules about once per second of game time and slow-ticks them about once a minute.
class AppManager : public ComponentModule {
 public:
  static Ref<AppManager> Instance;
  static bool _loading;
  static bool _initialized;
  static int _module_index;
  // Started modules, in start order; they get the tick calls.
  static std::vector<Ref<ManagerModule>> _modules;
  // Created but not yet started; started at the next tick.
  static std::vector<Ref<ManagerModule>> _modules_delay;

  static std::string Name() { return "AppManager"; }
  static std::string TAGName() { return "[AppManager]"; }

  // The bootstrap, run once from the engine's load hook; does nothing once the host runs.
  static void Initialize();

  // The first started module whose exact type is T (a subclass does not match), or none.
  template <class T>
  static Ref<T> GetModule();
  template <class T>
  static bool HasModule() {
    return static_cast<bool>(GetModule<T>());
  }
  // Creates, publishes and registers a module of type T. `inherit` puts it straight among the started modules
  // (only the host's own load does that); otherwise it is started at the next tick.
  template <class T>
  static bool InitializeModule(bool inherit);

  static void LoadModules();
  static void StartModuleWorks(std::vector<Ref<ManagerModule>> list);

 private:
  FrameRoutine ProcessWorking();
  FrameRoutine ProcessUpdate();

  static bool IsOfType(const Ref<ManagerModule>& module, std::type_index type);
  static void Register(const Ref<ManagerModule>& module, std::type_index type, bool inherit);
  static void LogDuplicate(std::string_view name);

  template <class T, auto... Fields>
  static void SetMarked(ModuleInstanceAttribute<Fields...>, const Ref<T>& module) {
    ((*Fields = module), ...);
  }
  // Sets T's singleton accessors; they are cleared again when the engine goes.
  template <class T>
  static void Publish(const Ref<T>& module);
};

template <class T>
Ref<T> AppManager::GetModule() {
  for (const Ref<ManagerModule>& module : _modules) {
    if (IsOfType(module, typeid(T))) return module.template As<T>();
  }
  return {};
}

template <class T>
bool AppManager::InitializeModule(bool inherit) {
  static_assert(std::is_base_of_v<ManagerModule, T>, "a module derives from ManagerModuleT of itself");
  if (HasModule<T>()) {
    LogDuplicate(T::ModuleName);
    return false;
  }
  assert(Instance && "modules are created once the host runs");
  SceneObject object = SceneObject::Create(T::ModuleName, Instance->gameObject());
  Ref<T> module = Utils::FindComponent<T>(object);
  object.SetName(module->TAGName());
  Publish<T>(module);
  Register(module, typeid(T), inherit);
  module->Initialize();
  return true;
}

template <class T>
void AppManager::Publish(const Ref<T>& module) {
  constexpr bool hasInstance = requires { T::Instance = std::declval<Ref<T>>(); };
  constexpr bool hasMarked = requires { typename T::ModuleInstanceFields; };
  static const bool resetRegistered = [] {
    Engine::RegisterStaticReset([] {
      if constexpr (hasInstance) T::Instance = {};
      if constexpr (hasMarked) SetMarked(typename T::ModuleInstanceFields{}, Ref<T>{});
    });
    return true;
  }();
  (void)resetRegistered;
  if constexpr (hasInstance) T::Instance = module;
  if constexpr (hasMarked) SetMarked(typename T::ModuleInstanceFields{}, module);
}

}  // namespace Velmora
