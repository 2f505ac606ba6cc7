#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "app/autoplay/autoplay_report.h"
#include "app/autoplay/autoplay_runner.h"
#include "tests/kit/temp_dir.h"
#include "tests/kit/test_services.h"

namespace fs = std::filesystem;

namespace {

AutoplayOptions ShortGames(int games, int jobs) {
  AutoplayOptions options;
  options.policies = {AutoplayPolicy::Random};
  options.boards = {false};
  options.games = games;
  options.jobs = jobs;
  options.maxTurns = 6;
  options.assetRoot = TestAssetRoot();
  return options;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A report folder that cannot be written is said before the first game, not after the last.
TEST(AutoplayCommandTest, AReportFolderThatCannotBeWrittenStopsTheRunBeforeAnyGame) {
  TempDir dir;
  std::ofstream(dir.path() / "file") << "not a folder";
  AutoplayOptions options = ShortGames(3, 1);
  options.report = dir.path() / "file" / "report";
  std::ostringstream out;
  EXPECT_EQ(RunAutoplayCommand(options, out), 2);
  EXPECT_EQ(out.str(), "");
}

// A full disk (here a file-size limit) while a report is written leaves the earlier report whole.
TEST(AutoplayCommandTest, AReportThatCannotBeWrittenWholeLeavesTheEarlierOneAsItWas) {
  TempDir dir;
  const AutoplayResults results = RunAutoplay(ShortGames(2, 1), false);
  ASSERT_FALSE(results.disagreement);
  std::string problem;
  ASSERT_TRUE(autoplay_report::Write(dir.path(), results.records, problem)) << problem;
  const std::string earlier = ReadAll(dir.path() / "report.json");
  ASSERT_GT(earlier.size(), 200u);

  std::vector<AutoplayRecord> more = results.records;
  for (int i = 0; i < 20; ++i) more.push_back(results.records[0]);
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{100, 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string childProblem;
    _exit(autoplay_report::Write(dir.path(), more, childProblem) ? 0 : 3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3) << "the write past the limit fails";
  EXPECT_EQ(ReadAll(dir.path() / "report.json"), earlier);
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
  }
}

// Stopped by a signal, the run writes the report of the games it finished, marked partial, stops its jobs
// and ends as the signal would have ended it.
TEST(AutoplayCommandTest, ASignalWritesAPartialReportAndStopsTheJobs) {
  struct Case {
    int signal;
    int jobs;
  };
  for (const Case c : {Case{SIGTERM, 1}, Case{SIGINT, 3}}) {
    SCOPED_TRACE(c.jobs);
    TempDir dir;
    AutoplayOptions options = ShortGames(20000, c.jobs);
    options.report = dir.path();
    const pid_t child = fork();
    if (child == 0) {
      // A group of its own, so that whatever it leaves running can be found.
      setpgid(0, 0);
      std::ostringstream out;
      _exit(RunAutoplayCommand(options, out));
    }
    setpgid(child, child);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    kill(child, c.signal);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal);
    EXPECT_EQ(kill(-child, 0), -1) << "a job is still running";
    EXPECT_EQ(errno, ESRCH);

    const nlohmann::json report = nlohmann::json::parse(ReadAll(dir.path() / "report.json"));
    EXPECT_EQ(report["partial"], true);
    ASSERT_GT(report["games"].size(), 0u);
    EXPECT_LT(report["games"].size(), 20000u);
    ASSERT_EQ(report["summary"].size(), 1u);
    EXPECT_EQ(report["summary"][0]["games"], report["games"].size());
    EXPECT_NE(ReadAll(dir.path() / "report.html").find("Partial"), std::string::npos);
  }
}

}  // namespace
