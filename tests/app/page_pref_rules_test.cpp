/*
 * Plays scripted games, then reads the SQLite files they leave behind and checks that each stored
 * key has a page rule of the same type. Scripts run through SimRunner, each on a preferences file
 * of its own, and the files are opened once the runs are over. A final list of expected keys
 * guards the test itself, because runs that stored little would otherwise pass with little
 * checked.
 */
#include "app/page_pref_rules.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/sim_options.h"
#include "app/runner/sim_runner.h"
#include "tests/kit/temp_dir.h"
#include "tests/kit/test_services.h"

namespace {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The fixed seed makes the scripted moves meet the same board each time. The runner is local, so
// it is destroyed before the caller reads the file. A failed run prints the runner's output.
void RunScript(const std::string& script, const std::filesystem::path& prefs) {
  std::string problem;
  auto options = SimOptions::Parse({"--seed", "2", "--prefs", prefs.string()}, problem);
  ASSERT_TRUE(options) << problem;
  options->assetRoot = TestAssetRoot();
  std::ostringstream out;
  std::istringstream in(script);
  SimRunner runner(*options, out);
  ASSERT_EQ(runner.Run(in), 0) << out.str();
}

struct StoredKey {
  std::string key;
  int kind;  // the SQLite store's: 0 int, 1 float, 2 string
};

std::vector<StoredKey> StoredKeys(const std::filesystem::path& file) {
  sqlite3* raw = nullptr;
  // Opened for reading without the create flag, so a run that left no file fails here instead of
  // yielding a new, empty database.
  EXPECT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
  sqlite3_stmt* statement = nullptr;
  EXPECT_EQ(sqlite3_prepare_v2(db.get(), "SELECT key, kind FROM prefs", -1, &statement, nullptr), SQLITE_OK);
  std::vector<StoredKey> keys;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    // SQLite's text pointer is valid only until the next step, so it is copied into a string at
    // once.
    keys.push_back(
        {reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), sqlite3_column_int(statement, 1)});
  }
  // The statement is finalized before the connection closes on return; sqlite3_close refuses while
  // a statement is still open.
  sqlite3_finalize(statement);
  return keys;
}

// Every preference the game stores while it is played (the examples, the switches, a game left in
// progress) has its rule in the page, of its type: a key without one would get only the type's limits
// and the last write's merge, so a best score could go down again between two tabs.
TEST(PagePrefRules, EveryKeyTheGameStoresHasItsRuleOfItsType) {
  TempDir dir;
  const std::filesystem::path examples = std::filesystem::path(SHIFTSTACK_SOURCE_DIR) / "examples";
  int run = 0;
  std::vector<std::filesystem::path> files;
  for (const char* example : {"first_launch.sim", "second_chance.sim", "booster_by_ad.sim"}) {
    const std::filesystem::path prefs = dir.path() / ("run" + std::to_string(run++) + ".db");
    RunScript(ReadFile(examples / example), prefs);
    files.push_back(prefs);
  }
  const std::filesystem::path kept = dir.path() / "kept.db";
  // Flips the switches, makes two moves and quits in mid-game, so that a saved game stays in the
  // store.
  RunScript(
      "pref Tutorial int 1\nclick sound\nclick music\nclick motion\nclick vibration\nclick awake\nclick board_small\n"
      "click start\nsettle\n"
      "drag 0 0 7 0\nsettle\ndrag 7 1 0 1\nsettle\nquit\n",
      kept);
  files.push_back(kept);

  const std::map<std::string, PagePrefRule> rules = PagePrefRules();
  std::set<std::string> seen;
  for (const std::filesystem::path& file : files) {
    for (const StoredKey& stored : StoredKeys(file)) {
      SCOPED_TRACE(stored.key);
      seen.insert(stored.key);
      const auto rule = rules.find(stored.key);
      ASSERT_NE(rule, rules.end()) << "no rule for a key the game stores";
      // The rule's enumerators must keep the store's numbering: 0 int, 1 float, 2 string.
      EXPECT_EQ(static_cast<int>(rule->second.kind), stored.kind);
    }
  }
  for (const char* key : {"BestScore8x8", "IsMusicSave", "ReducedMotion", "Vibration", "KeepScreenAwake", "ChosenBoard",
                          "SavedGame", "ONE_BLOCK_DESTROY", "firstLoginDate"}) {
    EXPECT_TRUE(seen.count(key)) << key << " was never stored: the runs do not cover the game";
  }
}

}  // namespace
