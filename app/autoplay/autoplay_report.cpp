/*
 * Sorts finished games into groups by board and policy and turns them into summary figures, a JSON
 * report, a text table, SVG plots and an HTML page. The summary rows are computed from the groups
 * and feed both the text table and the page's table. Write produces the folder's files: it builds
 * the JSON once, then the plots of each group and board, and last the page, which links to those
 * plots and reuses the JSON's summary.
 */
#include "app/autoplay/autoplay_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "app/autoplay/autoplay_svg.h"
#include "platform/core/atomic_file.h"

namespace autoplay_report {

namespace {

using Json = nlohmann::ordered_json;

// Games whose score over turns is drawn, per board and policy.
constexpr std::size_t kTracedGames = 3;

// The pointers lead into the vector given to Groups, so that vector must stay alive and unchanged
// while a Group is in use. A group is made only when a record needs it, so its list is not empty;
// the mean, median and percentiles rely on that.
struct Group {
  std::string board;
  std::string policy;
  std::vector<const AutoplayRecord*> records;
};

std::vector<Group> Groups(const std::vector<AutoplayRecord>& records) {
  std::vector<Group> groups;
  for (const AutoplayRecord& record : records) {
    auto found = std::find_if(groups.begin(), groups.end(), [&](const Group& group) {
      return group.board == record.board && group.policy == record.policy;
    });
    if (found == groups.end()) {
      groups.push_back(Group{record.board, record.policy, {}});
      // push_back may move the groups in memory, so the iterator has to be taken anew.
      found = groups.end() - 1;
    }
    found->records.push_back(&record);
  }
  return groups;
}

double Round2(double value) { return std::round(value * 100) / 100; }

// Nearest-rank percentile of sorted values; the median of an even count is the mean of the middle two.
double Percentile(const std::vector<double>& sorted, double fraction) {
  // With 25 values, 0.1 gives 2.5, rounded up to rank 3 and index 2; 0.9 gives rank 23 and index
  // 22. The list must not be empty, since size() - 1 would wrap around.
  const std::size_t rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
  return sorted[std::min(sorted.size() - 1, rank == 0 ? 0 : rank - 1)];
}

double Median(const std::vector<double>& sorted) {
  const std::size_t n = sorted.size();
  // Five values give index 2; four give the mean of indexes 1 and 2. The list must be sorted and
  // hold at least one value.
  return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
}

// Takes the values by copy because it sorts them. The suffixes added here form keys such as
// scoreP10 that Html and SummaryText look up, so a rename has to be made in all three.
void AddFigures(Json& row, const std::string& name, std::vector<double> values) {
  std::sort(values.begin(), values.end());
  double sum = 0;
  for (double value : values) sum += value;
  row[name + "Mean"] = Round2(sum / static_cast<double>(values.size()));
  row[name + "Median"] = Round2(Median(values));
  row[name + "P10"] = Round2(Percentile(values, 0.1));
  row[name + "P90"] = Round2(Percentile(values, 0.9));
}

template <typename Field>
std::vector<double> Values(const Group& group, Field field) {
  std::vector<double> values;
  for (const AutoplayRecord* record : group.records) values.push_back(static_cast<double>(field(*record)));
  return values;
}

// Write names the plots and Html links to them through this one function, so the two agree: kind
// score, board small and policy greedy give score_small_greedy.svg.
std::string FileName(const std::string& kind, const Group& group) {
  return kind + "_" + group.board + "_" + group.policy + ".svg";
}

std::string Html(const Json& summary, const std::vector<Group>& groups, const std::vector<std::string>& boards,
                 bool partial) {
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Shiftstack balancing "
      "report</title>\n<style>body{font-family:sans-serif;margin:24px}table{border-collapse:collapse}"
      "td,th{border:1px solid #bbb;padding:3px 8px;text-align:right}img{margin:4px}</style>\n</head>\n<body>\n"
      "<h1>Shiftstack balancing report</h1>\n";
  if (partial) html += "<p><strong>Partial: the run was stopped; only the games it finished are here.</strong></p>\n";
  html += "<table>\n<tr>";
  const std::vector<std::string> columns{"board",    "policy",    "games",       "scoreMean", "scoreMedian", "scoreP10",
                                         "scoreP90", "turnsMean", "turnsMedian", "turnsP10",  "turnsP90"};
  for (const std::string& column : columns) html += "<th>" + column + "</th>";
  html += "</tr>\n";
  for (const Json& row : summary) {
    html += "<tr>";
    for (const std::string& column : columns) {
      // row is const, so operator[] cannot add a missing key and must not be asked for one: each
      // column has to be a key that Summary writes.
      const Json& value = row[column];
      // dump() would put quotes round a string, so text is taken out with get.
      html += "<td>" + (value.is_string() ? value.get<std::string>() : value.dump()) + "</td>";
    }
    html += "</tr>\n";
  }
  html += "</table>\n";
  for (const std::string& board : boards) {
    // This file name is put together again in Write, and the two must match.
    html += "<h2>" + board + " board</h2>\n<p><img src=\"score_over_turns_" + board +
            ".svg\" alt=\"score over turns\"></p>\n";
    for (const Group& group : groups) {
      if (group.board != board) continue;
      html += "<h3>" + group.policy + "</h3>\n<p>";
      for (const char* kind : {"score", "turns", "combo"}) {
        html += "<img src=\"" + FileName(kind, group) + "\" alt=\"" + kind + "\">";
      }
      html += "</p>\n";
    }
  }
  return html + "</body>\n</html>\n";
}

// A game as the report lists it: minutes to the hundredth, and the score over turns left to the plots.
Json GameJson(const AutoplayRecord& record) {
  Json game = record;
  game["minutes"] = Round2(record.minutes);
  game.erase("scoreByTurn");
  game.erase("frames");
  return game;
}

}  // namespace

Json Summary(const std::vector<AutoplayRecord>& records) {
  // Starts as an array so that no records give [] and not null.
  Json summary = Json::array();
  for (const Group& group : Groups(records)) {
    Json row;
    row["board"] = group.board;
    row["policy"] = group.policy;
    row["games"] = group.records.size();
    AddFigures(row, "score", Values(group, [](const AutoplayRecord& r) { return r.score; }));
    AddFigures(row, "turns", Values(group, [](const AutoplayRecord& r) { return r.turns; }));
    summary.push_back(row);
  }
  return summary;
}

Json ReportJson(const std::vector<AutoplayRecord>& records, bool partial) {
  Json report;
  report["partial"] = partial;
  report["games"] = Json::array();
  for (const AutoplayRecord& record : records) report["games"].push_back(GameJson(record));
  report["summary"] = Summary(records);
  return report;
}

std::string SummaryText(const Json& summary) {
  std::string text = "board  policy     games  score mean median  p10  p90   turns mean median  p10  p90\n";
  for (const Json& row : summary) {
    char line[160];
    // The means keep one decimal and the other figures are rounded to whole numbers. snprintf cuts
    // off a row that would overrun the buffer.
    std::snprintf(line, sizeof line, "%-6s %-10s %5d  %10.1f %6.0f %4.0f %4.0f  %10.1f %6.0f %4.0f %4.0f\n",
                  row["board"].get<std::string>().c_str(), row["policy"].get<std::string>().c_str(),
                  row["games"].get<int>(), row["scoreMean"].get<double>(), row["scoreMedian"].get<double>(),
                  row["scoreP10"].get<double>(), row["scoreP90"].get<double>(), row["turnsMean"].get<double>(),
                  row["turnsMedian"].get<double>(), row["turnsP10"].get<double>(), row["turnsP90"].get<double>());
    text += line;
  }
  return text;
}

bool PrepareFolder(const std::filesystem::path& folder, std::string& problem) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // A folder that already exists is no error, though create_directories then returns false, so the
  // error code is tested and not the result.
  if (error) {
    problem = "cannot make " + folder.string() + ": " + error.message();
    return false;
  }
  const std::filesystem::path probe = folder / ".write-check";
  // A trial write finds a folder that exists but takes no files. The probe is removed afterwards,
  // and a failure to remove it does not count.
  if (!WriteFileAtomically(probe, "", problem)) return false;
  std::filesystem::remove(probe, error);
  return true;
}

bool Write(const std::filesystem::path& folder, const std::vector<AutoplayRecord>& records, std::string& problem,
           bool partial) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) {
    problem = "cannot make " + folder.string() + ": " + error.message();
    return false;
  }
  const Json report = ReportJson(records, partial);
  if (!WriteFileAtomically(folder / "report.json", report.dump(2) + "\n", problem)) return false;
  const std::vector<Group> groups = Groups(records);
  std::vector<std::string> boards;
  for (const Group& group : groups) {
    const std::string title = group.board + " board, " + group.policy;
    const auto scores = Values(group, [](const AutoplayRecord& r) { return r.score; });
    const auto turns = Values(group, [](const AutoplayRecord& r) { return r.turns; });
    const auto combos = Values(group, [](const AutoplayRecord& r) { return r.maxCombo; });
    // The chain stops at the first plot that fails; files written before it stay in the folder.
    if (!WriteFileAtomically(folder / FileName("score", group),
                             autoplay_svg::Histogram("Score, " + title, "score", scores, 20), problem) ||
        !WriteFileAtomically(folder / FileName("turns", group),
                             autoplay_svg::Histogram("Game length, " + title, "turns", turns, 20), problem) ||
        !WriteFileAtomically(folder / FileName("combo", group),
                             autoplay_svg::Histogram("Highest combo per game, " + title, "combo", combos, 0),
                             problem)) {
      return false;
    }
    if (std::find(boards.begin(), boards.end(), group.board) == boards.end()) boards.push_back(group.board);
  }
  for (const std::string& board : boards) {
    std::vector<autoplay_svg::Series> series;
    int colour = 0;
    for (const Group& group : groups) {
      if (group.board != board) continue;
      // Takes the first three games of a group in record order, or all of them when there are
      // fewer. Games of one policy share a colour and differ in the last number, which runs from 0
      // to 2.
      for (std::size_t i = 0; i < std::min(kTracedGames, group.records.size()); ++i) {
        series.push_back({group.policy + " seed " + std::to_string(group.records[i]->seed),
                          group.records[i]->scoreByTurn, colour, static_cast<int>(i)});
      }
      ++colour;
    }
    if (!WriteFileAtomically(folder / ("score_over_turns_" + board + ".svg"),
                             autoplay_svg::Lines("Score over turns, " + board + " board", "turn", "score", series),
                             problem)) {
      return false;
    }
  }
  return WriteFileAtomically(folder / "report.html", Html(report["summary"], groups, boards, partial), problem);
}

}  // namespace autoplay_report
