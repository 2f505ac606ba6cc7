#pragma once

#include <string>
#include <string_view>

#include "platform/scene/component_ref.h"
#include "toolkit/manager_module_t.h"
#include "toolkit/module_instance_attribute.h"
#include "toolkit/property_map.h"

namespace Velmora {

// Sends the hub's events to Firebase Analytics with typed parameters. Before it has initialised it sends
// nothing; the hub keeps what comes earlier until then.
class FirebaseAnalytics : public ManagerModuleT<FirebaseAnalytics> {
 public:
  static constexpr std::string_view ModuleName = "FirebaseAnalytics";
  static Ref<FirebaseAnalytics> _instance;
  using ModuleInstanceFields = ModuleInstanceAttribute<&FirebaseAnalytics::_instance>;

  // The SDK's standard parameter that carries a value in currency units.
  static const std::string ParameterValue;

  static bool IsInitialized();
  static void LogEvent(const std::string& name, const PropertyMap& datas);

  bool Initialize() override;
};

}  // namespace Velmora
