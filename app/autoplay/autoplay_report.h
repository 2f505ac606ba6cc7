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
nlohmann::ordered_json ReportJson(const std::vector<AutoplayRecord>& records);
// The summary as a plain text table for the terminal.
std::string SummaryText(const nlohmann::ordered_json& summary);

// Writes every file into `folder` (made if missing); false, with `problem` said, when it cannot.
bool Write(const std::filesystem::path& folder, const std::vector<AutoplayRecord>& records, std::string& problem);

}  // namespace autoplay_report
