/*
 * Builds a fresh set of engine services from simulated or in-memory parts, in which only the asset
 * store depends on the argument, the asset folder.
 */
#include "platform/sim/simulated_engine_services.h"

#include <memory>

#include "platform/sim/android_device.h"
#include "platform/storage/memory_prefs_store.h"

EngineServices SimulatedEngineServices(const std::filesystem::path& assetRoot) {
  return EngineServices{
      .prefs = std::make_unique<MemoryPrefsStore>(),
      .assets = std::make_unique<AssetStore>(assetRoot),
      .device = std::make_unique<Device>(),
      .webRequests = std::make_unique<WebRequests>(),
      .javaBridge = std::make_unique<AndroidDevice>(),
  };
}
