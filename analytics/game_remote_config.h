#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/scene/component_ref.h"
#include "platform/scene/frame_routine.h"
#include "toolkit/manager_module_t.h"
#include "toolkit/remote_config.h"

namespace Velmora {

// Remote values with local defaults. Every read falls back to the settings record of its key (unless
// `force`) and then to the caller's default, so callers never wait for the network.
class GameRemoteConfig : public ManagerModuleT<GameRemoteConfig> {
 public:
  static constexpr std::string_view ModuleName = "GameRemoteConfig";
  static Ref<GameRemoteConfig> Instance;

  static bool IsInitialized();

  static std::string GetString(const std::string& key, const std::string& defaultVal, bool force);
  static double GetDouble(const std::string& key, double defaultVal, bool force);
  static bool GetBoolean(const std::string& key, bool defaultVal, bool force);
  // The first settings record whose name matches ignoring letter case.
  static std::optional<RemoteConfig> GetDefaultRemoteConfig(const std::string& name);

  bool Initialize() override;
  // Waits for Firebase, then starts the back-end; initialised before any remote value is active.
  FrameRoutine ProcessWorking() override;
};

}  // namespace Velmora
