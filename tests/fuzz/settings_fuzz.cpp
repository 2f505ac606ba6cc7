// The settings asset as the program finds it on disk: the asset store's JSON reading and the settings reader.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/device/asset_store.h"
#include "toolkit/app_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path folder = [] {
    Log::SetStderrEnabled(false);
    auto path = std::filesystem::temp_directory_path() / ("shiftstack-fuzz-settings-" + std::to_string(getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  std::ofstream(folder / "AppSettings.json", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  std::optional<nlohmann::json> asset = AssetStore(folder).LoadSettings("AppSettings");
  if (asset) Velmora::AppSettings::FromJson(*asset);
  return 0;
}
