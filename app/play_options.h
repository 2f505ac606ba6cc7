#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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
