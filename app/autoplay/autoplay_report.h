#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay/autoplay_game.h"

// The balancing report of many games: report.json (every game, and a summary per board and policy), SVG
// plots of scores, game lengths, combos and score over turns, and report.html showing them with the table.
namespace autoplay_report {

// The summary rows, one per board and policy in the order they first occur.
nlohmann::ordered_json Summary(const std::vector<AutoplayRecord>& records);
// `partial`: the run was stopped before every game was played, so the report holds only those finished.
nlohmann::ordered_json ReportJson(const std::vector<AutoplayRecord>& records, bool partial = false);
// The summary as a plain text table for the terminal.
std::string SummaryText(const nlohmann::ordered_json& summary);

// Makes `folder` if missing and checks that files can be written in it, before any game is played;
// false, with `problem` said, when they cannot.
bool PrepareFolder(const std::filesystem::path& folder, std::string& problem);
// Writes every file into `folder` (made if missing), each under a temporary name first, so a file that
// cannot be written whole leaves the one of an earlier report as it was; false, with `problem` said,
// when one cannot be written.
bool Write(const std::filesystem::path& folder, const std::vector<AutoplayRecord>& records, std::string& problem,
           bool partial = false);

}  // namespace autoplay_report
