#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/scene/component_ref.h"
#include "platform/scene/frame_routine.h"
#include "toolkit/manager_module_t.h"
#include "toolkit/module_instance_attribute.h"

namespace Velmora {

// The Firebase Remote Config back-end: registers the settings' defaults, fetches and activates once per run,
// copies the remote values into the settings records and answers the facade's reads.
class FirebaseRemoteConfig : public ManagerModuleT<FirebaseRemoteConfig> {
 public:
  static constexpr std::string_view ModuleName = "FirebaseRemoteConfig";
  static Ref<FirebaseRemoteConfig> _instance;
  using ModuleInstanceFields = ModuleInstanceAttribute<&FirebaseRemoteConfig::_instance>;

  // The remote value of `key` once remote values are active and the key has a settings record;
  // `defaultVal` otherwise.
  static std::string GetStringConfig(const std::string& key, const std::string& defaultVal);
  static double GetDoubleConfig(const std::string& key, double defaultVal);
  static bool GetBoolConfig(const std::string& key, bool defaultVal);

  void LoadDefaultConfig();
  void FetchComplete();
  void SyncRemoteConfig();

  bool Initialize() override;
  FrameRoutine ProcessWorking() override;

  // A fetch finished without error.
  bool _isReady = false;
  // Fetched values were activated and copied into the settings records.
  bool _isAsyncData = false;
  // The local defaults: name to value text of every settings record.
  std::map<std::string, std::string> _config_data;

 private:
  static bool HasRemoteValue(const std::string& key);
};

}  // namespace Velmora
