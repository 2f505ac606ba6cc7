#pragma once

#include <string_view>

#include "platform/component_ref.h"
#include "toolkit/manager_module_t.h"

namespace Velmora {

// The host's first module: the app's start-up sequence. For now it starts like any module.
class Dispatcher : public ManagerModuleT<Dispatcher> {
 public:
  static constexpr std::string_view ModuleName = "Dispatcher";
  static Ref<Dispatcher> Instance;
};

}  // namespace Velmora
