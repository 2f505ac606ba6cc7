/*
 * Runs simulator scripts as parameterised tests. For a name, the test finds the script, takes the
 * runner's options from its comments, and hands the same text to a SimRunner, whose output goes
 * into a string. That output is then compared with the stored file, line by line up to the first
 * difference. With SHIFTSTACK_UPDATE_SCENARIOS set in the environment, the output is written to
 * the stored file and the comparison is skipped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/sim_options.h"
#include "app/runner/sim_runner.h"
#include "tests/kit/test_services.h"

namespace {

namespace fs = std::filesystem;

// Each tests/scenarios/NAME.sim and examples/NAME.sim is a runner script whose first line may be
// "# args: ..." with the runner's options (examples give theirs in a "shiftstack sim ..." comment line);
// tests/scenarios/NAME.expected is what the runner must print for it, byte for byte.
fs::path ScenarioDir() { return fs::path(SHIFTSTACK_SOURCE_DIR) / "tests" / "scenarios"; }
fs::path ExampleDir() { return fs::path(SHIFTSTACK_SOURCE_DIR) / "examples"; }

std::vector<std::string> ScenarioNames() {
  std::vector<std::string> names;
  for (const fs::path& dir : {ScenarioDir(), ExampleDir()}) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path().extension() == ".sim") names.push_back(entry.path().stem().string());
    }
  }
  // A directory iterator gives its entries in no fixed order, so sorting keeps the test order the
  // same from machine to machine.
  std::sort(names.begin(), names.end());
  return names;
}

// The scenario directory wins over the examples. A name found in neither still gives the examples
// path, with no check that it exists.
fs::path ScriptOf(const std::string& name) {
  fs::path scenario = ScenarioDir() / (name + ".sim");
  return fs::exists(scenario) ? scenario : ExampleDir() / (name + ".sim");
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The options after "# args:" on the first line, or after "shiftstack sim" in a comment, "--script FILE" left out.
std::vector<std::string> ArgsOf(const std::string& script) {
  std::vector<std::string> args;
  std::istringstream lines(script);
  for (std::string line; std::getline(lines, line);) {
    // The 7 is the length of "# args:", so "# args: --x 1" leaves "--x" and "1". For "# shiftstack
    // sim --script a.sim --x 1" the position is 2, moves on by 14 below, and the same two words
    // remain once the script pair is dropped.
    std::size_t at = line.rfind("# args:", 0) == 0 ? 7 : line.find("shiftstack sim");
    // Must come before the compare below, which would throw on npos. Lines are tried in turn, so
    // the first comment line that matches supplies the options, wherever it stands.
    if (at == std::string::npos || line.rfind("#", 0) != 0) continue;
    if (line.compare(at, 14, "shiftstack sim") == 0) at += 14;
    std::istringstream words(line.substr(at));
    for (std::string word; words >> word;) {
      if (word == "--script") {
        words >> word;
        continue;
      }
      args.push_back(word);
    }
    break;
  }
  return args;
}

class SimScenario : public ::testing::TestWithParam<std::string> {};

TEST_P(SimScenario, PrintsItsExpectedOutput) {
  const fs::path script = ScriptOf(GetParam());
  const fs::path expectedFile = ScenarioDir() / (GetParam() + ".expected");
  const std::string text = ReadFile(script);
  std::string problem;
  auto options = SimOptions::Parse(ArgsOf(text), problem);
  ASSERT_TRUE(options) << problem;
  options->assetRoot = TestAssetRoot();
  std::ostringstream out;
  std::istringstream in(text);
  int status = 0;
  {
    // The inner scope destroys the runner before the output is read, so text printed during its
    // destruction counts too.
    SimRunner runner(*options, out);
    status = runner.Run(in);
  }
  if (std::getenv("SHIFTSTACK_UPDATE_SCENARIOS")) {
    std::ofstream(expectedFile, std::ios::binary) << out.str();
    // Skipping also returns from the test, so neither the status nor the text is checked in this
    // mode.
    GTEST_SKIP() << "wrote " << expectedFile;
  }
  EXPECT_EQ(status, 0) << out.str();
  ASSERT_TRUE(fs::exists(expectedFile)) << "no expected output for " << script;
  std::istringstream actualLines(out.str());
  std::istringstream expectedLines(ReadFile(expectedFile));
  std::string actual;
  std::string expected;
  // Reads on until both sides have ended. If one ends early, its placeholder text is compared with
  // the other side's line, so missing or extra lines fail as well.
  for (int line = 1;; ++line) {
    const bool more = static_cast<bool>(std::getline(actualLines, actual));
    const bool moreExpected = static_cast<bool>(std::getline(expectedLines, expected));
    if (!more && !moreExpected) break;
    ASSERT_EQ(more ? actual : "<end of output>", moreExpected ? expected : "<end of expected output>")
        << GetParam() << ": first difference at output line " << line;
  }
}

// The script name doubles as the test name, so it may hold just letters, digits and underscores
// and must be unique across both directories.
INSTANTIATE_TEST_SUITE_P(Scripts, SimScenario, ::testing::ValuesIn(ScenarioNames()),
                         [](const ::testing::TestParamInfo<std::string>& entry) { return entry.param; });

}  // namespace
