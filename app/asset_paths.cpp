#include "app/asset_paths.h"

#include <cstdlib>
#include <system_error>

#include "platform/device/asset_store.h"

namespace fs = std::filesystem;

namespace asset_paths {

fs::path AssetRoot() {
  const char* configured = std::getenv("SHIFTSTACK_ASSETS");
  if (configured && *configured) return configured;
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (!error) {
    const fs::path folder = program.parent_path();
    for (const fs::path& candidate : {folder / "assets", folder.parent_path() / "share" / "shiftstack" / "assets"}) {
      if (fs::is_regular_file(candidate / "AppSettings.json", error)) return candidate;
    }
  }
  return AssetStore::DefaultRoot();
}

fs::path ArtFolder(const fs::path& root) { return root / "art"; }

fs::path FontFile(const fs::path& root) { return root / "fonts" / "DejaVuSans-Bold.ttf"; }

}  // namespace asset_paths
