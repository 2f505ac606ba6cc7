#pragma once

#include <string>
#include <string_view>

#include "platform/scene/component_ref.h"
#include "toolkit/manager_module_t.h"
#include "toolkit/module_instance_attribute.h"

namespace Velmora {

// Starts the AppsFlyer attribution SDK and receives its conversion callbacks. No events are sent to it.
class AppsFlyerAnalytics : public ManagerModuleT<AppsFlyerAnalytics> {
 public:
  static constexpr std::string_view ModuleName = "AppsFlyerAnalytics";
  static Ref<AppsFlyerAnalytics> _instance;
  using ModuleInstanceFields = ModuleInstanceAttribute<&AppsFlyerAnalytics::_instance>;

  static bool IsDebug;

  static bool IsInitialized();

  bool Initialize() override;

  // The SDK's conversion-data receiver; they may run on the SDK's own thread and touch nothing shared.
  static void onConversionDataSuccess(const std::string& conversionData);
  static void onConversionDataFail(const std::string& error);
  static void onAppOpenAttribution(const std::string& attributionData);
  static void onAppOpenAttributionFailure(const std::string& error);
};

}  // namespace Velmora
