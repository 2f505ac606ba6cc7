/*
 * Scans the arguments for a help request and looks up the asset folder before a command runs.
 */
#include "app/program_start.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/asset_paths.h"

bool AsksForHelp(const std::vector<std::string>& args) {
  return std::find_if(args.begin(), args.end(),
                      [](const std::string& arg) { return arg == "--help" || arg == "-h"; }) != args.end();
}

std::optional<std::filesystem::path> FindProgramAssets(const char* argv0) {
  const char* configured = std::getenv("SHIFTSTACK_ASSETS");
  // An unset SHIFTSTACK_ASSETS is passed on as nullopt, since a std::string cannot be built from a
  // null pointer.
  const asset_paths::Lookup lookup = asset_paths::FindAssetRoot(
      configured ? std::optional<std::string>(configured) : std::nullopt, asset_paths::ProgramPath(argv0));
  if (!lookup.root) std::fprintf(stderr, "shiftstack: %s\n", lookup.problem.c_str());
  return lookup.root;
}
