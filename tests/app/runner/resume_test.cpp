#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/sim_options.h"
#include "app/runner/sim_runner.h"
#include "platform/storage/sqlite_prefs_store.h"
#include "tests/kit/temp_dir.h"
#include "tests/kit/test_services.h"

namespace {

// One process of the runner on the preferences file; each process starts the app afresh.
std::string RunProcess(const std::string& script, const std::filesystem::path& prefs, int seed) {
  std::string problem;
  auto options = SimOptions::Parse({"--seed", std::to_string(seed), "--prefs", prefs.string(), "--trace"}, problem);
  EXPECT_TRUE(options) << problem;
  options->assetRoot = TestAssetRoot();
  std::ostringstream out;
  std::istringstream in(script);
  SimRunner runner(*options, out);
  EXPECT_EQ(runner.Run(in), 0) << out.str();
  return out.str();
}

// The `state` lines without their time: a resumed process has run for a different time.
std::vector<std::string> States(const std::string& output) {
  static const std::regex time(R"("t":[0-9.]+,)");
  std::vector<std::string> states;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("state ", 0) == 0) states.push_back(std::regex_replace(line, time, ""));
  }
  return states;
}

bool Has(const std::string& output, const std::string& text) { return output.find(text) != std::string::npos; }

// Text as a `log` line's JSON string holds it.
std::string Escaped(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '"') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// Slides over the lower rows both ways; on the boards of these seeds most of them move a block.
std::string Turns(int from, int count) {
  static const char* const kDrags[] = {"0 0 7 0", "7 1 0 1", "1 0 6 0", "6 0 1 0", "2 1 7 1", "5 1 0 1",
                                       "3 0 0 0", "4 2 7 2", "0 1 5 1", "7 0 2 0", "2 2 0 2", "6 1 3 1"};
  std::string script;
  for (int i = from; i < from + count; ++i) {
    script += std::string("drag ") + kDrags[i % std::size(kDrags)] + "\nsettle\ndump\n";
  }
  return script;
}

const std::string kStart = "pref Tutorial int 1\nclick board_small\nclick start\nsettle\ndump\n";

TEST(Resume, AGameSavedAfterTurnNPlaysOnInANewProcessExactlyAsTheUninterruptedGame) {
  for (int seed : {3, 11}) {
    constexpr int kBefore = 4;
    constexpr int kAfter = 8;
    TempDir dir;
    const std::vector<std::string> whole =
        States(RunProcess(kStart + Turns(0, kBefore + kAfter), dir.path() / "a.db", seed));
    ASSERT_EQ(whole.size(), static_cast<std::size_t>(1 + kBefore + kAfter));

    const std::filesystem::path prefs = dir.path() / "b.db";
    std::vector<std::string> resumed = States(RunProcess(kStart + Turns(0, kBefore) + "quit\n", prefs, seed));
    // Another seed: the rows to come must come from the saved random source, not from the launch.
    const std::string second = RunProcess("dump\nclick continue\ndump\n" + Turns(kBefore, kAfter), prefs, seed + 100);
    std::vector<std::string> after = States(second);
    ASSERT_EQ(after.size(), static_cast<std::size_t>(2 + kAfter));
    EXPECT_TRUE(Has(after[0], R"("popup":"menu")"));
    resumed.insert(resumed.end(), after.begin() + 1, after.end());
    // The dump after continue repeats the one after turn N.
    resumed.erase(resumed.begin() + 1 + kBefore);
    EXPECT_EQ(resumed, whole) << second;

    // The turns after the resume did play: rows rose and the boards differ.
    const std::set<std::string> boards(whole.begin() + kBefore, whole.end());
    EXPECT_GE(boards.size(), static_cast<std::size_t>(kAfter / 2));
  }
}

TEST(Resume, AQuitInTheMiddleOfATurnKeepsTheQuietStateBeforeIt) {
  TempDir dir;
  const std::filesystem::path prefs = dir.path() / "p.db";
  const std::vector<std::string> first =
      States(RunProcess(kStart + Turns(0, 2) + "drag 1 0 0 0\ndump\nquit\n", prefs, 3));
  ASSERT_EQ(first.size(), 4u);
  ASSERT_TRUE(Has(first.back(), R"("state":"WATING")")) << first.back();
  const std::vector<std::string> next = States(RunProcess("click continue\ndump\n", prefs, 3));
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0], first[2]);
}

// What ends or replaces the game deletes its save: the next launch offers no continue.
TEST(Resume, ANewGameOrARestartDeletesTheSave) {
  struct Case {
    const char* name;
    const char* script;
  };
  const Case cases[] = {
      {"new game on the board", "click board_small\nclick start\nwait 0.5\nquit\n"},
      {"restart", "click continue\nclick replay\nwait 0.2\nquit\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::filesystem::path prefs = dir.path() / "p.db";
    RunProcess(kStart + Turns(0, 2) + "quit\n", prefs, 3);
    ASSERT_TRUE(SqlitePrefsStore::Open(prefs)->HasKey("SavedGame")) << c.name;
    const std::string ending = RunProcess(c.script, prefs, 3);
    EXPECT_FALSE(Has(ending, "ignored")) << c.name << "\n" << ending;
    const std::string next = RunProcess("click continue\n", prefs, 3);
    EXPECT_TRUE(Has(next, R"(ignored {"control":"continue","reason":"hidden"})")) << c.name << "\n" << next;
  }
}

// A stored document the game cannot resume: one log line, no continue, the best scores as they were.
TEST(Resume, ASaveThatCannotBeResumedIsRefusedOnceAndTheMenuStartsWithoutIt) {
  struct Case {
    const char* name;
    std::string document;
    const char* problem;
  };
  const std::string good =
      R"({"version":1,"board":"small","width":8,"height":10,"score":40,"best":90,"combo":0,"comboMoves":3,)"
      R"("boosters":[3,3,3],"secondChances":2,"lesson":"done","random":{"seed":5,"draws":73},"lines":[[)"
      R"({"x":0,"row":0,"width":3,"color":1,"chained":false,"special":false,"line":1}],[)"
      R"({"x":0,"row":1,"width":1,"color":0,"chained":false,"special":false,"line":2}]]})";
  auto with = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const Case cases[] = {
      {"older format", with("\"version\":1", "\"version\":0"), "format version 0, this build reads 1"},
      {"other board size", with("\"height\":10", "\"height\":12"), "is not a board of the game"},
      {"truncated", good.substr(0, 60), "not a JSON document"},
      {"block outside the board", with("\"x\":0", "\"x\":6"), "\"x\" 6 is outside 0..5"},
      {"negative score", with("\"score\":40", "\"score\":-40"), "\"score\" -40 is outside"},
      {"width out of range", with("\"width\":3", "\"width\":9"), "\"width\" 9 is outside 1..5"},
      {"wrong type", with("\"lines\":[[", "\"lines\":7,\"x\":[["), "\"lines\" is not a list"},
      {"colour without a picture", with("\"color\":1", "\"color\":40"), "no picture of colour 40 for a block 3 wide"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::filesystem::path prefs = dir.path() / "p.db";
    const std::string script = "pref BestScore8x8 int 700\npref SavedGame string " + c.document +
                               "\nclick continue\nclick board_small\nclick start\nsettle\ndump\nquit\n";
    const std::string output = RunProcess(script, prefs, 3);
    EXPECT_TRUE(Has(output, R"(ignored {"control":"continue","reason":"hidden"})")) << c.name;
    EXPECT_TRUE(Has(output, Escaped(c.problem))) << c.name << "\n" << output;
    std::size_t refusals = 0;
    for (std::size_t at = output.find("Saved game refused"); at != std::string::npos;
         at = output.find("Saved game refused", at + 1)) {
      ++refusals;
    }
    EXPECT_EQ(refusals, 1u) << c.name;
    EXPECT_TRUE(Has(States(output).back(), R"("best":700)")) << c.name;
  }
  // The same document with a colour the blocks have is resumed: the cases above fail for their fault only.
  TempDir dir;
  const std::string output =
      RunProcess("pref SavedGame string " + good + "\nclick continue\ndump\n", dir.path() / "p.db", 3);
  EXPECT_TRUE(Has(States(output).back(), R"("state":"PLAY","score":40,"best":90)")) << output;
}

// A game saved with nothing left that can slide (chained blocks only) does not come back to a board that
// waits for ever: as at the end of a turn, the next row rises without a move.
TEST(Resume, AResumedBoardWithNoMovesRaisesTheNextRow) {
  const std::string stuck =
      R"({"version":1,"board":"small","width":8,"height":10,"score":40,"best":90,"combo":0,"comboMoves":3,)"
      R"("boosters":[3,3,3],"secondChances":2,"lesson":"done","random":{"seed":5,"draws":73},"lines":[[)"
      R"({"x":0,"row":0,"width":3,"color":1,"chained":true,"special":false,"line":1},)"
      R"({"x":5,"row":0,"width":3,"color":2,"chained":true,"special":false,"line":1}],[)"
      R"({"x":0,"row":1,"width":4,"color":1,"chained":true,"special":false,"line":2},)"
      R"({"x":4,"row":1,"width":3,"color":0,"chained":true,"special":false,"line":2}],[)"
      R"({"x":2,"row":-1,"width":2,"color":3,"chained":false,"special":false,"line":3}]]})";
  TempDir dir;
  const std::vector<std::string> states = States(
      RunProcess("pref SavedGame string " + stuck + "\nclick continue\ndump\nsettle\ndump\n", dir.path() / "p.db", 3));
  ASSERT_EQ(states.size(), 2u);
  EXPECT_TRUE(Has(
      states[0],
      R"("board":["........","........","........","........","........","........","........","........","[~~][~].","[~]..[~]"],"preview":"..<>....")"))
      << states[0];
  // The preview row came up under the chained rows, and a new one waits below.
  EXPECT_TRUE(Has(states[1], R"("[~<>.[~]"])")) << states[1];
  EXPECT_FALSE(Has(states[1], R"("preview":"..<>....")")) << states[1];
}

}  // namespace
