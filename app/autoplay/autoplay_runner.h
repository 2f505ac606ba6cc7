#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/autoplay/autoplay_game.h"

// `shiftstack autoplay`: whole games played by a bot on the real game, headless, spread over processes.
struct AutoplayOptions {
  int games = 10;
  std::vector<bool> boards{false, true};  // large?
  std::vector<AutoplayPolicy> policies{AutoplayPolicy::Random, AutoplayPolicy::Greedy, AutoplayPolicy::Lookahead};
  std::uint32_t seed = 1;
  bool boosters = false;
  bool secondChance = false;
  int jobs = 1;
  std::optional<std::filesystem::path> report;
  // Not on the command line: tests cut games short to keep their cost down.
  int maxTurns = 5000;
  // Not on the command line: where the program found its files.
  std::filesystem::path assetRoot;

  static std::optional<AutoplayOptions> Parse(const std::vector<std::string>& args, std::string& problem);
};

struct AutoplayResults {
  // Board by board, policy by policy, game by game, whatever the number of jobs.
  std::vector<AutoplayRecord> records;
  std::optional<std::string> disagreement;
  // The signal that stopped the run before every game was played (records holds those finished); 0.
  int stoppedBy = 0;
};

// Game i of every board and policy is played with seed + i. With more than one job the games are dealt
// round robin to child processes, each with engines of its own.
AutoplayResults RunAutoplay(const AutoplayOptions& options, bool progress);

// The command: checks the report's folder, plays, prints the summary on `out`, writes the report. 0; 1
// after a disagreement between the bot's model and the game; 2 when the report cannot be written. On
// SIGINT or SIGTERM it stops the games under way (and the jobs playing them), writes the report of those
// finished, marked partial, and returns 128 plus the signal's number, as the signal would have.
int RunAutoplayCommand(const AutoplayOptions& options, std::ostream& out);
