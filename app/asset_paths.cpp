/*
 * Locates the assets folder and the files in it from the program's own path. ProgramPath supplies
 * that path, FindAssetRoot tests candidate folders in order, and the folder helpers build paths
 * under the root it returns. A failed search comes back as a message, not an exception.
 */
#include "app/asset_paths.h"

#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace asset_paths {

namespace {

bool IsAssetFolder(const fs::path& folder) {
  std::error_code error;
  // The error_code overload makes a missing or unreadable folder count as no match instead of
  // throwing.
  return fs::is_regular_file(folder / "AppSettings.json", error);
}

std::string Problem(const std::vector<std::string>& places) {
  std::string line = "no assets folder found (one holding AppSettings.json); looked in ";
  for (std::size_t i = 0; i < places.size(); ++i) line += (i ? ", " : "") + places[i];
  return line;
}

}  // namespace

Lookup FindAssetRoot(const std::optional<std::string>& configured, const fs::path& program) {
  // A folder the user named is the only place looked in: another one found instead would hide the mistake.
  if (configured && !configured->empty()) {
    if (IsAssetFolder(*configured)) return {*configured, ""};
    return {std::nullopt, Problem({"$SHIFTSTACK_ASSETS (" + *configured + ")"})};
  }
  const fs::path folder = program.parent_path();
  // For /opt/game/bin/run these are /opt/game/bin/assets and then
  // /opt/game/share/shiftstack/assets.
  const fs::path candidates[] = {folder / "assets", folder.parent_path() / "share" / "shiftstack" / "assets"};
  std::vector<std::string> places{"$SHIFTSTACK_ASSETS (not set)"};
  for (const fs::path& candidate : candidates) {
    if (IsAssetFolder(candidate)) return {candidate, ""};
    places.push_back(candidate.string());
  }
  return {std::nullopt, Problem(places)};
}

fs::path ProgramPath(const char* argv0) {
#ifndef __EMSCRIPTEN__
  std::error_code error;
  // On Linux this link names the running executable whatever argv[0] says; where it cannot be
  // read, argv[0] is used.
  fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (!error) return program;
#endif
  std::error_code ignored;
  // A null argv0 must become an empty text, since a path cannot be built from a null pointer.
  const fs::path given = argv0 ? argv0 : "";
  const fs::path absolute = fs::absolute(given, ignored);
  return absolute.empty() ? given : absolute;
}

fs::path ArtFolder(const fs::path& root) { return root / "art"; }

fs::path FontFile(const fs::path& root) { return root / "fonts" / "DejaVuSans-Bold.ttf"; }

}  // namespace asset_paths
