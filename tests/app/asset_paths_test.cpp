/*
 * Lays out a small directory tree for each row of a table, asks FindAssetRoot for the assets
 * folder and compares both the folder and the error text. The places are tried in order: the
 * configured folder, the one next to the program, then the share folder beside bin. A configured
 * folder that is not empty text is final: if it does not qualify, the other places are not tried.
 */
#include "app/asset_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/kit/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A program at <tree>/bin/shiftstack, with an assets folder (one holding AppSettings.json) at each of
// `folders` and, for `empty`, a folder of that name without the settings asset.
TEST(AssetPathsTest, FindsTheFirstPlaceThatHoldsTheAssetsAndNamesEveryPlaceWhenNoneDoes) {
  struct Case {
    const char* name;
    // Three states: no value, an empty text, which counts as not set, and a path.
    std::optional<std::string> configured;  // relative to the tree; none: $SHIFTSTACK_ASSETS is not set
    std::vector<std::string> folders;
    std::vector<std::string> empty;
    std::optional<std::string> found;  // relative to the tree
    // Compared in full, and empty when a folder is found.
    std::string problem;               // "<tree>" stands for the tree's path
  };
  const std::string next = "bin/assets";
  const std::string share = "share/shiftstack/assets";
  const std::string lookedEverywhere =
      "no assets folder found (one holding AppSettings.json); looked in $SHIFTSTACK_ASSETS (not set), "
      "<tree>/bin/assets, <tree>/share/shiftstack/assets";
  // The second and third rows put a good folder at bin/assets and still expect failure, with only
  // the variable named as searched.
  const Case cases[] = {
      {"the variable names an assets folder", "mine", {"mine", next, share}, {}, "mine", ""},
      {"the variable names a folder without the settings asset",
       "mine",
       {next, share},
       {"mine"},
       std::nullopt,
       "no assets folder found (one holding AppSettings.json); looked in $SHIFTSTACK_ASSETS (<tree>/mine)"},
      {"the variable names nothing that exists",
       "gone",
       {next},
       {},
       std::nullopt,
       "no assets folder found (one holding AppSettings.json); looked in $SHIFTSTACK_ASSETS (<tree>/gone)"},
      {"an empty variable counts as not set", "", {next}, {}, next, ""},
      {"next to the program (a build folder)", std::nullopt, {next, share}, {}, next, ""},
      {"the share folder beside bin (installed)", std::nullopt, {share}, {}, share, ""},
      {"a folder without the settings asset is passed over", std::nullopt, {share}, {next}, share, ""},
      {"nowhere", std::nullopt, {}, {next, share}, std::nullopt, lookedEverywhere},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new tree for each row, so no folder from an earlier row can be found.
    TempDir tree;
    const auto at = [&](const std::string& relative) { return (tree.path() / relative).string(); };
    for (const std::string& folder : c.folders) {
      fs::create_directories(at(folder));
      std::ofstream(at(folder) + "/AppSettings.json") << "{}";
    }
    for (const std::string& folder : c.empty) fs::create_directories(at(folder));
    // An empty text is passed on as it is; at("") would turn it into the tree's own path and the
    // row would test a set variable.
    const std::optional<std::string> configured =
        c.configured && !c.configured->empty() ? std::optional<std::string>(at(*c.configured)) : c.configured;

    // No program file is created; its path only tells the lookup where bin is.
    const asset_paths::Lookup lookup = asset_paths::FindAssetRoot(configured, tree.path() / "bin" / "shiftstack");

    EXPECT_EQ(lookup.root, c.found ? std::optional<fs::path>(at(*c.found)) : std::nullopt);
    std::string problem = c.problem;
    // Replaces each placeholder in turn, since the text for "nowhere" holds two; 6 is the length
    // of "<tree>".
    for (std::size_t i; (i = problem.find("<tree>")) != std::string::npos;) {
      problem.replace(i, 6, tree.path().string());
    }
    EXPECT_EQ(lookup.problem, problem);
  }
}

}  // namespace
