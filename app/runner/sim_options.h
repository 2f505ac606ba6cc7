#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The command line of `shiftstack sim`.
struct SimOptions {
  std::uint32_t seed = 1;
  std::optional<std::string> prefsFile;
  std::int64_t localStartSeconds = 0;  // seconds since 1970-01-01 00:00:00, local time
  std::optional<std::string> scriptFile;
  bool trace = false;
  // Not on the command line: where the program found its files.
  std::filesystem::path assetRoot;

  static constexpr const char* kDefaultDate = "2026-01-01T09:00:00";

  // Parses the arguments after "sim"; on a fault `error` says what is wrong.
  static std::optional<SimOptions> Parse(const std::vector<std::string>& args, std::string& error);
  // "YYYY-MM-DDTHH:MM:SS" as seconds since 1970-01-01 00:00:00 (no time zone).
  static std::optional<std::int64_t> ParseDate(const std::string& text);
};
