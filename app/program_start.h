#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What both programs (the headless one and the window it hands `play` to) do before a command runs.

// Whether the command line asks for the usage (--help or -h anywhere), which needs neither the program's
// files nor a display.
bool AsksForHelp(const std::vector<std::string>& args);

// The program's files, found once for every mode (and autoplay's jobs) before any engine starts; without
// them nothing can run, so one line on standard error says where they were looked for.
std::optional<std::filesystem::path> FindProgramAssets(const char* argv0);
