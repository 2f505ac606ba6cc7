#pragma once

#include <filesystem>

// Where the program finds its files: $SHIFTSTACK_ASSETS when set; else the assets folder next to the
// program (a build folder) or in the installed share folder beside its bin folder; else the source tree's.
namespace asset_paths {

std::filesystem::path AssetRoot();
std::filesystem::path ArtFolder(const std::filesystem::path& root);
std::filesystem::path FontFile(const std::filesystem::path& root);

}  // namespace asset_paths
