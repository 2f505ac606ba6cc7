#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/asset_paths.h"
#include "app/autoplay/autoplay_runner.h"
#if SHIFTSTACK_DESKTOP
#include "app/desktop_app.h"
#include "app/play_options.h"
#endif
#include "app/runner/script_file.h"
#include "app/runner/sim_options.h"
#include "app/runner/sim_runner.h"

namespace {

void PrintUsage() {
  std::fprintf(
      stderr,
      "usage: shiftstack sim [--seed N] [--prefs FILE] [--date YYYY-MM-DDTHH:MM:SS] [--script FILE] "
      "[--trace]\n"
      "  plays a script of commands on the game, headless, and prints what happens\n"
      "usage: shiftstack autoplay --games N [--board small|large] [--seed S] [--policy random|greedy|lookahead]\n"
      "       [--boosters on|off] [--second-chance on|off] [--jobs J] [--report DIR]\n"
      "  plays whole games with a bot, headless, and prints the figures\n"
      "usage: shiftstack play [--board small|large] [--seed N] [--prefs FILE] [--size WxH] [--fullscreen]\n"
      "                       [--script FILE] [--screenshot FILE --after S]\n"
      "  plays the game in a window\n");
}

int RunSim(const std::vector<std::string>& args, const std::filesystem::path& assets) {
  std::string problem;
  auto options = SimOptions::Parse(args, problem);
  if (!options) {
    std::fprintf(stderr, "shiftstack sim: %s\n", problem.c_str());
    PrintUsage();
    return 2;
  }
  options->assetRoot = assets;
#ifdef __EMSCRIPTEN__
  if (options->prefsFile) {
    std::fprintf(stderr, "shiftstack sim: --prefs needs SQLite, which the browser build leaves out\n");
    return 2;
  }
#endif
  std::ifstream file;
  if (options->scriptFile) {
    if (const std::optional<std::string> refused = ScriptFileProblem(*options->scriptFile)) {
      std::fprintf(stderr, "shiftstack sim: %s\n", refused->c_str());
      return 2;
    }
    file.open(*options->scriptFile);
    if (!file) {
      std::fprintf(stderr, "shiftstack sim: cannot read the script '%s'\n", options->scriptFile->c_str());
      return 2;
    }
  }
  SimRunner runner(*options, std::cout);
  return runner.Run(options->scriptFile ? static_cast<std::istream&>(file) : std::cin);
}

int RunAutoplay(const std::vector<std::string>& args, const std::filesystem::path& assets) {
  std::string problem;
  auto options = AutoplayOptions::Parse(args, problem);
  if (!options) {
    std::fprintf(stderr, "shiftstack autoplay: %s\n", problem.c_str());
    PrintUsage();
    return 2;
  }
  options->assetRoot = assets;
  return RunAutoplayCommand(*options, std::cout);
}

#if SHIFTSTACK_DESKTOP
int RunPlay(const std::vector<std::string>& args, const std::filesystem::path& assets) {
  std::string problem;
  auto options = PlayOptions::Parse(args, problem);
  if (!options) {
    std::fprintf(stderr, "shiftstack play: %s\n", problem.c_str());
    PrintUsage();
    return 2;
  }
  options->assetRoot = assets;
  std::unique_ptr<DesktopApp> app = DesktopApp::Open(*options, problem);
  if (!app) {
    std::fprintf(stderr, "shiftstack play: cannot open a window: %s\n", problem.c_str());
    return 2;
  }
  return app->Run();
}
#endif

struct Command {
  std::string_view name;
  int (*run)(const std::vector<std::string>& args, const std::filesystem::path& assets);
};

constexpr Command kCommands[] = {
    {"sim", RunSim},
    {"autoplay", RunAutoplay},
#if SHIFTSTACK_DESKTOP
    {"play", RunPlay},
#endif
};

// The program's files, found once for every mode (and autoplay's jobs) before any engine starts; without
// them nothing can run, so one line says where they were looked for.
std::optional<std::filesystem::path> FindAssets(const char* argv0) {
  const char* configured = std::getenv("SHIFTSTACK_ASSETS");
  const asset_paths::Lookup lookup = asset_paths::FindAssetRoot(
      configured ? std::optional<std::string>(configured) : std::nullopt, asset_paths::ProgramPath(argv0));
  if (!lookup.root) std::fprintf(stderr, "shiftstack: %s\n", lookup.problem.c_str());
  return lookup.root;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage();
    return 2;
  }
  const std::string_view name = argv[1];
  for (const Command& command : kCommands) {
    if (command.name != name) continue;
    const std::optional<std::filesystem::path> assets = FindAssets(argv[0]);
    if (!assets) return 2;
    return command.run(std::vector<std::string>(argv + 2, argv + argc), *assets);
  }
  PrintUsage();
  return 2;
}
