#pragma once

#include <filesystem>
#include <optional>
#include <string>

// Where the program finds its files, the same way in every mode: $SHIFTSTACK_ASSETS when set; else the
// assets folder next to the program (a build folder); else share/shiftstack/assets beside its bin folder
// (an installed program). A folder counts when it holds AppSettings.json.
namespace asset_paths {

struct Lookup {
  // None when no place held an assets folder.
  std::optional<std::filesystem::path> root;
  // Without a root: one line naming every place looked in.
  std::string problem;
};

// `configured`: the value of $SHIFTSTACK_ASSETS, none (or empty) when it is not set; `program`: the
// program's own file. Reads the file system, nothing of the process.
Lookup FindAssetRoot(const std::optional<std::string>& configured, const std::filesystem::path& program);
// The running program's file; `argv0` where the system cannot say (node runs the WebAssembly runner
// as a script, which argv[0] names).
std::filesystem::path ProgramPath(const char* argv0);

std::filesystem::path ArtFolder(const std::filesystem::path& root);
std::filesystem::path FontFile(const std::filesystem::path& root);

}  // namespace asset_paths
