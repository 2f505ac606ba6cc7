#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The usage of `shiftstack play`, which both the headless program and the window program print.
inline constexpr const char* kPlayUsage =
    "usage: shiftstack play [--board small|large] [--seed N] [--prefs FILE] [--size WxH] [--fullscreen]\n"
    "                       [--script FILE] [--screenshot FILE --after S]\n"
    "  plays the game in a window\n"
    "  --board small|large   the board chosen on the menu\n"
    "  --seed N              the first game's seed, 0 to 4294967295 (drawn from the clock without it)\n"
    "  --prefs FILE          preferences kept in this SQLite file (~/.local/share/shiftstack/prefs.db)\n"
    "  --size WxH            the window's size (540x960)\n"
    "  --fullscreen          opens full screen (F11 switches, Escape leaves it)\n"
    "  --script FILE         plays a runner script in the window, as shiftstack sim does\n"
    "  --screenshot FILE     writes the window's picture as a PNG file\n"
    "  --after S             seconds of frames before the screenshot, 0 to 86400 (1)\n";

// The command line of `shiftstack play`.
struct PlayOptions {
  enum class Board { Small, Large };

  std::optional<Board> board;
  // None: drawn from the clock, so every launch plays other games.
  std::optional<std::uint32_t> seed;
  std::optional<std::string> prefsFile;
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  std::optional<std::string> scriptFile;
  std::optional<std::string> screenshotFile;
  double screenshotAfter = 1;
  // Not on the command line: where the program found its files.
  std::filesystem::path assetRoot;

  // Parses the arguments after "play"; on a fault `error` says what is wrong.
  static std::optional<PlayOptions> Parse(const std::vector<std::string>& args, std::string& error);
};
