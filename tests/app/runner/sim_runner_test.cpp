/*
 * Plays short scripts through SimRunner in this process and compares the text it writes and the
 * status it returns. Most tests go through RunScript, which parses the options, runs the script
 * and hands back both; LastLine then picks out the final state or error line. Tests that need the
 * runner alive after the script, or a stream of their own, build the SimRunner themselves.
 * Expected lines are compared as exact text, so the output format is fixed here as well.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "analytics/game_analytics.h"
#include "app/runner/sim_options.h"
#include "app/runner/sim_runner.h"
#include "platform/core/log.h"
#include "tests/kit/test_services.h"

namespace {

// The status is 0 for a script played to its end and 2 for one stopped by a line that could not
// run.
struct RunResult {
  int status;
  std::string output;
};

// Each call builds a fresh runner with its own output stream, so a script starts from a new app.
// Bad options are reported with EXPECT because the fatal ASSERT macros work only in functions that
// return void.
RunResult RunScript(const std::string& script, std::vector<std::string> args = {}) {
  std::string problem;
  auto options = SimOptions::Parse(args, problem);
  EXPECT_TRUE(options) << problem;
  options->assetRoot = TestAssetRoot();
  std::ostringstream out;
  std::istringstream in(script);
  SimRunner runner(*options, out);
  int status = runner.Run(in);
  return {status, out.str()};
}

// Trailing line ends are cut first, or the last line would come out empty: "a\nb\n" is trimmed to
// "a\nb" and gives "b". With no line end left, find_last_of returns npos, npos + 1 wraps to 0 and
// the whole text is the last line.
std::string LastLine(const std::string& output) {
  std::string trimmed = output.substr(0, output.find_last_not_of('\n') + 1);
  return trimmed.substr(trimmed.find_last_of('\n') + 1);
}

TEST(SimRunnerTest, ALineThatCannotRunPrintsItsErrorAndStopsWithStatusTwo) {
  struct Case {
    const char* script;
    const char* expected;
  };
  const Case cases[] = {
      {"dump\nfly 1 2\ndump\n", R"(error {"line":2,"text":"unknown command 'fly'"})"},
      {"wait soon\n", R"(error {"line":1,"text":"bad number 'soon'"})"},
      {"# a comment\n\ntap 1000 1000\n", R"(error {"line":3,"text":"coordinates off the screen"})"},
      {"wait 0.1\npref Tutorial int 1\n", R"(error {"line":2,"text":"pref is allowed only before any other command"})"},
      {"pref Tutorial number 1\n", R"(error {"line":1,"text":"pref kind must be int, float or string, not 'number'"})"},
      {"layout\n........\n", R"(error {"line":1,"text":"layout without end"})"},
      {"layout\n........\nend\n", R"(error {"line":3,"text":"there is no board yet: start a game first"})"},
      {"click start\nsettle\nlayout\n..x.....\nend\n",
       R"(error {"line":5,"text":"unknown character 'x' in '..x.....'"})"},
      {"click start\nsettle\nlayout\n.......\nend\n",
       R"(error {"line":5,"text":"a layout row must be 8 cells wide: '.......'"})"},
      {"click nothing_here\n", R"(error {"line":1,"text":"no control named 'nothing_here'"})"},
      {"back\nback now\n", R"(error {"line":2,"text":"back takes no arguments"})"},
      {"dump\nfo\xffo\n", R"(error {"line":2,"text":"the line is not valid UTF-8"})"},
      {"click start\nsettle\nlayout\n..\xfe.....\nend\n", R"(error {"line":4,"text":"the line is not valid UTF-8"})"},
      // Waits longer than a day of game time, or not a time at all, would wrap the frame count or hang.
      {"wait 40000000\n", R"(error {"line":1,"text":"wait needs seconds from 0 to 86400, not '40000000'"})"},
      {"wait 1e30\n", R"(error {"line":1,"text":"wait needs seconds from 0 to 86400, not '1e30'"})"},
      {"wait 86400.5\n", R"(error {"line":1,"text":"wait needs seconds from 0 to 86400, not '86400.5'"})"},
      {"wait -0.5\n", R"(error {"line":1,"text":"wait needs seconds from 0 to 86400, not '-0.5'"})"},
      {"wait nan\n", R"(error {"line":1,"text":"bad number 'nan'"})"},
      {"wait inf\n", R"(error {"line":1,"text":"bad number 'inf'"})"},
      {"wait 1e39\n", R"(error {"line":1,"text":"bad number '1e39'"})"},
      {"settle 1e30\n", R"(error {"line":1,"text":"settle needs seconds from 0 to 86400, not '1e30'"})"},
      {"settle 100000\n", R"(error {"line":1,"text":"settle needs seconds from 0 to 86400, not '100000'"})"},
  };
  for (const Case& c : cases) {
    RunResult result = RunScript(c.script);
    EXPECT_EQ(result.status, 2) << c.script;
    // Being the last line also proves that the run stopped: in the first case the second dump
    // would otherwise print after the error.
    EXPECT_EQ(LastLine(result.output), c.expected) << c.script;
  }
}

// Bytes that are not UTF-8, in the script or in what the program logs and reports, never break the output.
TEST(SimRunnerTest, TextThatIsNotUtf8KeepsEveryOutputLineWellFormed) {
  // A bad byte in the script is an error, unlike one in logged text, which is replaced and
  // printed.
  const RunResult bad = RunScript("fo\xffo\n", {"--trace"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(LastLine(bad.output), R"(error {"line":1,"text":"the line is not valid UTF-8"})");

  std::string problem;
  auto options = SimOptions::Parse({"--trace"}, problem);
  ASSERT_TRUE(options) << problem;
  options->assetRoot = TestAssetRoot();
  std::ostringstream out;
  {
    // The log and event calls below reach the output only through a living runner, so they stand
    // inside its scope, after Run has returned. The text is read once the runner is gone.
    SimRunner runner(*options, out);
    std::istringstream script("dump\n");
    ASSERT_EQ(runner.Run(script), 0);
    Log::Info("bad \xff byte");
    // The list is a parameter name followed by its value, which comes out as one member of
    // "params".
    Velmora::GameAnalytics::OnCustomEvent("odd", {std::string("scene"), std::string("\xfe")});
  }
  const std::string text = out.str();
  // U+FFFD stands in for each bad byte.
  EXPECT_NE(text.find("log {\"level\":\"info\",\"text\":\"bad \xEF\xBF\xBD byte\"}"), std::string::npos) << text;
  EXPECT_NE(text.find("event {\"name\":\"odd\",\"params\":{\"scene\":\"\xEF\xBF\xBD\"}}"), std::string::npos) << text;
}

TEST(SimRunnerTest, BadOptionsAreRefusedSayingWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* problem;
  };
  // Dates fail in two ways. The 30th of February and hour 24 have the right shape but do not
  // exist, while a one-digit month already breaks the shape, and the message differs accordingly.
  const Case cases[] = {
      {{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295, not '-1'"},
      {{"--seed"}, "--seed needs a value"},
      {{"--date", "2026-02-30T09:00:00"}, "--date names no such day or time: '2026-02-30T09:00:00'"},
      {{"--date", "2026-01-01T24:00:00"}, "--date names no such day or time: '2026-01-01T24:00:00'"},
      {{"--date", "tomorrow"}, "--date needs YYYY-MM-DDTHH:MM:SS, not 'tomorrow'"},
      {{"--date", "2026-1-01T09:00:00"}, "--date needs YYYY-MM-DDTHH:MM:SS, not '2026-1-01T09:00:00'"},
      {{"--prefs", ""}, "--prefs needs a file name"},
      {{"--fast"}, "unknown option '--fast'"},
      {{"game.sim"}, "unexpected argument 'game.sim' (a script is read with --script FILE)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    std::string problem;
    EXPECT_FALSE(SimOptions::Parse(c.args, problem));
    EXPECT_EQ(problem, c.problem);
  }
  std::string problem;
  auto options = SimOptions::Parse({"--seed", "7", "--date", "2026-03-01T12:30:05", "--trace"}, problem);
  ASSERT_TRUE(options);
  EXPECT_EQ(options->seed, 7u);
  EXPECT_TRUE(options->trace);
  EXPECT_EQ(options->localStartSeconds, *SimOptions::ParseDate("2026-03-01T12:30:05"));
  // One day of 86400 seconds plus one second: the date is counted from the start of 1970 as
  // written, with no time zone of the machine applied.
  EXPECT_EQ(*SimOptions::ParseDate("1970-01-02T00:00:01"), 86401);
}

// A line's length is capped, so a script of one endless line (a device, a stream without line ends)
// is refused rather than read into memory.
TEST(SimRunnerTest, ALineLongerThanTheCapIsAnErrorAndNeverReadWhole) {
  // The '#' and 65535 more bytes make exactly 65536, the longest line allowed; the line end is not
  // counted. One more 'x' below goes over the cap, even though the line is a comment.
  const std::string longest = "#" + std::string(65535, 'x');
  RunResult result = RunScript(longest + "\ndump\n");
  EXPECT_EQ(result.status, 0) << result.output.substr(0, 200);
  result = RunScript("dump\n#" + std::string(65536, 'x') + "\ndump\n");
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(LastLine(result.output), R"(error {"line":2,"text":"the line is longer than 65536 bytes"})");

  // As /dev/zero reads: NUL bytes without end.
  struct Zeros : std::streambuf {
    // Called whenever the buffer is used up. It offers the same zeros again and returns the first
    // of them, never end of file, so the stream has no end and no line end.
    int_type underflow() override {
      setg(zeros, zeros, zeros + sizeof zeros);
      return 0;
    }
    char zeros[4096] = {};
  } zeros;
  std::istream endless(&zeros);
  SimOptions options;
  options.assetRoot = TestAssetRoot();
  std::ostringstream out;
  SimRunner runner(options, out);
  // Run returns only if reading stops at the cap, after about 16 of these 4096-byte buffers;
  // collecting the line first and measuring it afterwards would never finish.
  EXPECT_EQ(runner.Run(endless), 2);
  EXPECT_EQ(out.str(), "error {\"line\":1,\"text\":\"the line is longer than 65536 bytes\"}\n");
}

TEST(SimRunnerTest, LayoutReplacesTheBoardRowsAndDumpReadsThemBack) {
  RunResult result = RunScript(
      "pref Tutorial int 1\nclick board_small\nclick start\nsettle\n"
      "layout\n# a comment line is a board row of nothing: skipped only when empty\n"
      "<=>.[~]o\n(-)..<>#\nend\ndump\n");
  EXPECT_EQ(result.status, 2) << "'#' starts no comment inside a layout";
  // Both rows are 8 cells wide, as the small board requires. They land at the bottom, and the
  // eight rows above become empty, so the dump shows ten rows whatever blocks the game had started
  // with.
  result =
      RunScript("pref Tutorial int 1\nclick board_small\nclick start\nsettle\nlayout\n<=>.[~]o\n(-)..<>#\nend\ndump\n");
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string state = LastLine(result.output);
  EXPECT_NE(
      state.find(
          R"("board":["........","........","........","........","........","........","........","........","<=>.[~]o","(-)..<>#"])"),
      std::string::npos)
      << state;
  EXPECT_NE(state.find(R"("state":"PLAY")"), std::string::npos) << state;
}

TEST(SimRunnerTest, ControlsHiddenOrCoveredByAShownScreenAreIgnored) {
  // An ignored click is reported and the script goes on, so the status stays 0. The same pause
  // click is refused while the menu is up and works after the start, which the final dump shows.
  RunResult result =
      RunScript("pref Tutorial int 1\nclick pause\nclick start\nsettle\nclick resume\nclick pause\ndump\n");
  ASSERT_EQ(result.status, 0) << result.output;
  // The menu covers the in-game pause button; the pause popup's resume button is hidden until paused.
  EXPECT_NE(result.output.find(R"(ignored {"control":"pause","reason":"covered"})"), std::string::npos);
  EXPECT_NE(result.output.find(R"(ignored {"control":"resume","reason":"hidden"})"), std::string::npos);
  EXPECT_NE(LastLine(result.output).find(R"("popup":"pause")"), std::string::npos) << LastLine(result.output);
}

TEST(SimRunnerTest, AControlThatIsSwitchedOffIsIgnoredAsNotInteractive) {
  // The two replay clicks have no wait between them, so the second arrives while the button is
  // still locked; a pause there could let it through.
  RunResult result =
      RunScript("pref Tutorial int 1\nclick board_small\nclick start\nsettle\nclick replay\nclick replay\n");
  ASSERT_EQ(result.status, 0) << result.output;
  // The first press restarts and locks the button for a while.
  EXPECT_NE(result.output.find(R"(event {"name":"game_restart")"), std::string::npos) << result.output;
  EXPECT_NE(result.output.find(R"(ignored {"control":"replay","reason":"not interactive"})"), std::string::npos)
      << result.output;
}

TEST(SimRunnerTest, SameSeedAndScriptGiveTheSameOutput) {
  const std::string script =
      "click board_small\nclick start\nsettle\ndump\ndrag 1 0 0 0\nsettle\ndump\nwait 1.5\ndump\n";
  RunResult first = RunScript(script, {"--seed", "11"});
  // Both runs share one process, so anything the first leaves behind in static state could show up
  // as a difference in the second.
  RunResult second = RunScript(script, {"--seed", "11"});
  EXPECT_EQ(first.status, 0) << first.output;
  EXPECT_EQ(first.output, second.output);
  // Two empty outputs would also be equal, so this makes sure that the dumps printed something.
  EXPECT_NE(first.output.find("state {\"t\":"), std::string::npos);
}

}  // namespace
