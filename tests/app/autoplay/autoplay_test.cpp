/*
 * Plays automatic games through RunAutoplay and checks the records, the written report and the
 * reading of options. A run plays every combination of board, policy and game number, so the
 * expected record counts are products of these. Each test that plays games first asserts that no
 * disagreement between the bot's model and the game was reported, since the figures mean little
 * after one. Turn limits and fixed seeds keep some of the runs short or repeatable.
 */
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/autoplay/autoplay_report.h"
#include "app/autoplay/autoplay_runner.h"
#include "tests/kit/temp_dir.h"
#include "tests/kit/test_services.h"

namespace {

// Boards, seed, turn limit, boosters and second chance stay at their defaults, and a test
// overrides those it needs. By default both boards are played, which doubles the number of
// records.
AutoplayOptions Options(std::vector<AutoplayPolicy> policies, int games, int jobs) {
  AutoplayOptions options;
  options.policies = std::move(policies);
  options.games = games;
  options.jobs = jobs;
  options.assetRoot = TestAssetRoot();
  return options;
}

// Averages the scores of the records that match both names: scores of 100 and 300 give 200. With
// no match the result is 0 rather than a division by zero.
double MeanScore(const std::vector<AutoplayRecord>& records, const std::string& board, const std::string& policy) {
  double sum = 0;
  int count = 0;
  for (const AutoplayRecord& record : records) {
    if (record.board != board || record.policy != policy) continue;
    sum += record.score;
    ++count;
  }
  return count ? sum / count : 0;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Every check of the model against the game runs in these games: each slide, hammer, sword and second
// chance is compared board for board and point for point, and any difference fails the run.
TEST(AutoplayTest, TheBotsModelAgreesWithTheGameOverHundredsOfMoves) {
  AutoplayOptions options = Options({AutoplayPolicy::Greedy}, 1, 2);
  options.seed = 3;
  options.boosters = true;
  options.secondChance = true;
  const AutoplayResults results = RunAutoplay(options, false);
  ASSERT_FALSE(results.disagreement) << *results.disagreement;
  // One policy and one game on each of two boards.
  ASSERT_EQ(results.records.size(), 2u);
  for (const AutoplayRecord& record : results.records) {
    SCOPED_TRACE(record.board);
    // These lower bounds make sure that the comparison was exercised: a game that ended early, or
    // met no booster, chain or special block, would agree without having tested much.
    EXPECT_GE(record.turns, 150);
    EXPECT_GT(record.boostersUsed, 0);
    EXPECT_EQ(record.secondChances, 2);
    EXPECT_GT(record.chainsUnlocked, 0);
    EXPECT_GT(record.specialBlasts, 0);
    // One score is kept for each turn played.
    EXPECT_EQ(static_cast<int>(record.scoreByTurn.size()), record.turns);
  }
}

TEST(AutoplayTest, TheSameSeedGivesTheSameReportWhateverTheNumberOfJobs) {
  AutoplayOptions options = Options({AutoplayPolicy::Random, AutoplayPolicy::Lookahead}, 3, 1);
  // The seed is the same for both runs and only the number of jobs changes between them, so any
  // difference comes from how the games were shared out.
  options.seed = 11;
  options.maxTurns = 12;
  const AutoplayResults one = RunAutoplay(options, false);
  options.jobs = 4;
  const AutoplayResults four = RunAutoplay(options, false);
  ASSERT_FALSE(one.disagreement) << *one.disagreement;
  ASSERT_FALSE(four.disagreement) << *four.disagreement;
  // Two policies, three games and two boards make 12.
  ASSERT_EQ(one.records.size(), 12u);
  // Comparing the dumped text also compares the order of the games, so the records must be put in
  // a fixed order whichever job finishes first.
  EXPECT_EQ(autoplay_report::ReportJson(one.records).dump(), autoplay_report::ReportJson(four.records).dump());
  // The scores turn by turn are compared on the records themselves, and the index printed tells
  // which game differs.
  for (std::size_t i = 0; i < one.records.size(); ++i) {
    EXPECT_EQ(one.records[i].scoreByTurn, four.records[i].scoreByTurn) << i;
  }
}

// Twelve turns are enough to tell the policies apart: a random player's games rarely last longer.
TEST(AutoplayTest, GreedyScoresMoreThanRandomOnEachBoard) {
  // Fifty games for each policy on each board, 200 in all, so that one lucky game does not decide
  // the means.
  AutoplayOptions options = Options({AutoplayPolicy::Random, AutoplayPolicy::Greedy}, 50, 4);
  options.maxTurns = 12;
  const AutoplayResults results = RunAutoplay(options, false);
  ASSERT_FALSE(results.disagreement) << *results.disagreement;
  for (const char* board : {"small", "large"}) {
    // The margin is a factor of two: if random averages 100, greedy must average more than 200.
    EXPECT_GT(MeanScore(results.records, board, "greedy"), 2 * MeanScore(results.records, board, "random")) << board;
  }
}

TEST(AutoplayTest, TheReportHoldsEveryFieldAndItsPlotsAreXml) {
  AutoplayOptions options = Options({AutoplayPolicy::Random, AutoplayPolicy::Greedy}, 2, 2);
  // False stands for the small board, true for the large one.
  options.boards = {false};
  options.maxTurns = 6;
  const AutoplayResults results = RunAutoplay(options, false);
  ASSERT_FALSE(results.disagreement) << *results.disagreement;
  TempDir folder;
  std::string problem;
  ASSERT_TRUE(autoplay_report::Write(folder.path(), results.records, problem)) << problem;

  const nlohmann::json report = nlohmann::json::parse(ReadAll(folder.path() / "report.json"));
  // Two policies with two games each on one board.
  ASSERT_EQ(report["games"].size(), 4u);
  for (const auto& game : report["games"]) {
    for (const char* field : {"board", "seed", "policy", "score", "turns", "minutes", "maxCombo", "rowsCleared",
                              "chainsUnlocked", "specialBlasts", "boostersUsed", "secondChances", "ending"}) {
      EXPECT_TRUE(game.contains(field)) << field;
    }
  }
  // The summary has one row for each policy on the one board, and each row covers its two games.
  ASSERT_EQ(report["summary"].size(), 2u);
  for (const auto& row : report["summary"]) {
    EXPECT_EQ(row["games"], 2);
    for (const char* figure : {"Mean", "Median", "P10", "P90"}) {
      // The keys are put together from two parts, such as "scoreMean" and "turnsP90".
      EXPECT_TRUE(row.contains(std::string("score") + figure)) << figure;
      EXPECT_TRUE(row.contains(std::string("turns") + figure)) << figure;
    }
  }

  const std::string html = ReadAll(folder.path() / "report.html");
  int plots = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    if (entry.path().extension() != ".svg") continue;
    ++plots;
    const std::string svg = ReadAll(entry.path());
    // libxml2 returns null for text that is not well formed, which the assertion below catches.
    // The flags forbid network access and keep the parser from printing its own messages. The
    // pointer frees the document also when an assertion leaves the test early.
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document(
        xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "plot.svg", nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
        &xmlFreeDoc);
    ASSERT_NE(document, nullptr) << entry.path();
    EXPECT_STREQ(reinterpret_cast<const char*>(xmlDocGetRootElement(document.get())->name), "svg") << entry.path();
    // The page must mention each plot by its file name, or the plot would be written but never
    // shown.
    EXPECT_NE(html.find(entry.path().filename().string()), std::string::npos) << entry.path();
  }
  // Score, length and combo per policy, and the score over turns of the board.
  EXPECT_EQ(plots, 7);
}

TEST(AutoplayTest, OptionsAreReadAndBadOnesRefused) {
  std::string problem;
  // Each value given here is read back below, so an option stored in the wrong field shows up.
  auto options = AutoplayOptions::Parse({"--games", "7", "--board", "large", "--seed", "9", "--policy", "lookahead",
                                         "--boosters", "on", "--second-chance", "on", "--jobs", "3", "--report", "out"},
                                        problem);
  ASSERT_TRUE(options) << problem;
  EXPECT_EQ(options->games, 7);
  EXPECT_EQ(options->boards, std::vector<bool>{true});
  EXPECT_EQ(options->seed, 9u);
  EXPECT_EQ(options->policies, std::vector<AutoplayPolicy>{AutoplayPolicy::Lookahead});
  EXPECT_TRUE(options->boosters && options->secondChance);
  EXPECT_EQ(options->jobs, 3);
  EXPECT_EQ(options->report, std::filesystem::path("out"));

  struct Case {
    std::vector<std::string> args;
    const char* problem;
  };
  // The numbers lie just outside their ranges, such as 0 and 1000001 for 1 to 1000000. The last
  // cases cover a missing value, an empty one, an unknown option and stray words before or after a
  // valid option.
  const Case cases[] = {
      {{"--games", "0"}, "--games needs a whole number from 1 to 1000000, not '0'"},
      {{"--games", "1000001"}, "--games needs a whole number from 1 to 1000000, not '1000001'"},
      {{"--games"}, "--games needs a value"},
      {{"--board", "huge"}, "--board needs small or large, not 'huge'"},
      {{"--policy", "smart"}, "--policy needs random, greedy or lookahead, not 'smart'"},
      {{"--boosters", "yes"}, "--boosters needs on or off, not 'yes'"},
      {{"--jobs", "0"}, "--jobs needs a whole number from 1 to 256, not '0'"},
      {{"--seed", "-1"}, "--seed needs a whole number from 0 to 4294967295, not '-1'"},
      {{"--report", ""}, "--report needs a folder, not ''"},
      {{"--fast", "1"}, "unknown option '--fast'"},
      {{"games"}, "unexpected argument 'games'"},
      {{"--games", "5", "extra"}, "unexpected argument 'extra'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    // The same string serves all cases, so each refusal must replace the message left by the one
    // before.
    EXPECT_FALSE(AutoplayOptions::Parse(c.args, problem));
    EXPECT_EQ(problem, c.problem);
  }
}

}  // namespace
