// `shiftstack-play`: the game in a window, the only program that loads SDL. `shiftstack play` hands its
// arguments over to it, and it can be started directly with the same arguments.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/desktop_app.h"
#include "app/play_options.h"
#include "app/program_start.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (AsksForHelp(args)) {
    std::fputs(kPlayUsage, stdout);
    return 0;
  }
  const std::optional<std::filesystem::path> assets = FindProgramAssets(argv[0]);
  if (!assets) return 2;
  std::string problem;
  std::optional<PlayOptions> options = PlayOptions::Parse(args, problem);
  if (!options) {
    std::fprintf(stderr, "shiftstack play: %s\n", problem.c_str());
    std::fputs(kPlayUsage, stderr);
    return 2;
  }
  options->assetRoot = *assets;
  std::unique_ptr<DesktopApp> app = DesktopApp::Open(*options, problem);
  if (!app) {
    std::fprintf(stderr, "shiftstack play: cannot open a window: %s\n", problem.c_str());
    return 2;
  }
  return app->Run();
}
