#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#if SHIFTSTACK_DESKTOP
#include <unistd.h>
#endif

#include "app/asset_paths.h"
#include "app/autoplay/autoplay_runner.h"
#if SHIFTSTACK_DESKTOP
#include "app/play_options.h"
#endif
#include "app/program_start.h"
#include "app/runner/script_file.h"
#include "app/runner/sim_options.h"
#include "app/runner/sim_runner.h"

namespace {

// Each command's usage: printed on standard output when asked for with --help or -h, on standard error
// with a command line it cannot run.
constexpr const char* kSimUsage =
    "usage: shiftstack sim [--seed N] [--prefs FILE] [--date YYYY-MM-DDTHH:MM:SS] [--script FILE] [--trace]\n"
    "  plays a script of commands on the game, headless, and prints what happens\n"
    "  --seed N        the random draws' seed, 0 to 4294967295 (1)\n"
    "  --prefs FILE    preferences kept in this SQLite file (in memory without it)\n"
    "  --date D        the local time at start-up (2026-01-01T09:00:00)\n"
    "  --script FILE   the script (standard input without it)\n"
    "  --trace         prints the sounds and the log lines too\n";
constexpr const char* kAutoplayUsage =
    "usage: shiftstack autoplay --games N [--board small|large] [--seed S] [--policy random|greedy|lookahead]\n"
    "       [--boosters on|off] [--second-chance on|off] [--jobs J] [--report DIR]\n"
    "  plays whole games with a bot, headless, and prints the figures\n"
    "  --games N              games of each board and policy (10)\n"
    "  --board small|large    one board (both without it)\n"
    "  --seed S               game i is played with seed S + i (1)\n"
    "  --policy NAME          one policy (all three without it)\n"
    "  --boosters on|off      whether the bot uses the boosters (off)\n"
    "  --second-chance on|off whether it takes the second chance (off)\n"
    "  --jobs J               processes playing side by side (1)\n"
    "  --report DIR           writes the report and its plots there\n";

void PrintUsage(std::FILE* to) {
#if SHIFTSTACK_DESKTOP
  std::fprintf(to, "%s%s%s", kSimUsage, kAutoplayUsage, kPlayUsage);
#else
  std::fprintf(to, "%s%s", kSimUsage, kAutoplayUsage);
#endif
}

int RunSim(const std::vector<std::string>& args, const std::filesystem::path& assets, const char*) {
  std::string problem;
  auto options = SimOptions::Parse(args, problem);
  if (!options) {
    std::fprintf(stderr, "shiftstack sim: %s\n", problem.c_str());
    std::fputs(kSimUsage, stderr);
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

int RunAutoplay(const std::vector<std::string>& args, const std::filesystem::path& assets, const char*) {
  std::string problem;
  auto options = AutoplayOptions::Parse(args, problem);
  if (!options) {
    std::fprintf(stderr, "shiftstack autoplay: %s\n", problem.c_str());
    std::fputs(kAutoplayUsage, stderr);
    return 2;
  }
  options->assetRoot = assets;
  return RunAutoplayCommand(*options, std::cout);
}

#if SHIFTSTACK_DESKTOP
// The window lives in a program of its own beside this one, so that the headless modes never load SDL
// and the libraries it brings; it takes the same arguments, and exec keeps the process (its id, signals,
// standard streams) the caller started.
int RunPlay(const std::vector<std::string>& args, const std::filesystem::path&, const char* argv0) {
  const std::string window = (asset_paths::ProgramPath(argv0).parent_path() / "shiftstack-play").string();
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(window.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  execv(window.c_str(), argv.data());
  std::fprintf(stderr, "shiftstack play: cannot start the window program %s: %s\n", window.c_str(),
               std::strerror(errno));
  return 2;
}
#endif

struct Command {
  std::string_view name;
  const char* usage;
  // `assets`: the program's files; `argv0`: how the program was called.
  int (*run)(const std::vector<std::string>& args, const std::filesystem::path& assets, const char* argv0);
};

constexpr Command kCommands[] = {
    {"sim", kSimUsage, RunSim},
    {"autoplay", kAutoplayUsage, RunAutoplay},
#if SHIFTSTACK_DESKTOP
    {"play", kPlayUsage, RunPlay},
#endif
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage(stderr);
    return 2;
  }
  const std::string_view name = argv[1];
  if (name == "--help" || name == "-h") {
    PrintUsage(stdout);
    return 0;
  }
  for (const Command& command : kCommands) {
    if (command.name != name) continue;
    const std::vector<std::string> args(argv + 2, argv + argc);
    // Asking for help needs neither the program's files nor a display.
    if (AsksForHelp(args)) {
      std::fputs(command.usage, stdout);
      return 0;
    }
    // play too looks before it hands over, so that a missing folder is told the same way in every mode.
    const std::optional<std::filesystem::path> assets = FindProgramAssets(argv[0]);
    if (!assets) return 2;
    return command.run(args, *assets, argv[0]);
  }
  PrintUsage(stderr);
  return 2;
}
