// A script for the headless runner, layouts included, played on the real game.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/runner/sim_options.h"
#include "app/runner/sim_runner.h"
#include "tests/kit/test_services.h"

namespace {

// Long waits are the runner's to refuse or to play out; playing them here would only slow the search.
bool PlaysQuickly(const std::string& script) {
  std::istringstream lines(script);
  double total = 0;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string command, seconds;
    words >> command >> seconds;
    if (command == "settle" && seconds.empty()) total += 60;
    if ((command == "wait" || command == "settle") && !seconds.empty()) {
      total += std::abs(std::strtod(seconds.c_str(), nullptr));
    }
  }
  return total <= 5;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 2048) return 0;
  const std::string script(reinterpret_cast<const char*>(data), size);
  if (!PlaysQuickly(script)) return 0;
  SimOptions options;
  options.assetRoot = TestAssetRoot();
  std::ostringstream out;
  std::istringstream in(script);
  SimRunner runner(options, out);
  runner.Run(in);
  return 0;
}
