#pragma once

#include <string>

#include "toolkit/manager_module.h"

namespace Velmora {

// The base of a concrete module `T` (T derives from ManagerModuleT<T>). T declares its class name,
//   static constexpr std::string_view ModuleName = "Dispatcher";
// and its singleton: a static `Ref<T> Instance`, or static fields listed with ModuleInstanceAttribute.
template <class T>
class ManagerModuleT : public ManagerModule {
 public:
  std::string Name() const override { return std::string(T::ModuleName); }
  std::string TAGName() const override {
    // Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on "[" + name + "]".
    std::string tag = "[";
    tag += T::ModuleName;
    tag += ']';
    return tag;
  }
  // Modules take no per-frame hooks unless T has them, so the scene does not call them every frame.
  unsigned FrameHooks() const override { return scene_detail::FrameHooksOf<T, SceneComponent>(); }
};

}  // namespace Velmora
