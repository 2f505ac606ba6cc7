/*
 * Checks how the asset store finds settings and text files under one root folder, and what it logs
 * when it cannot. A failed load returns no value; malformed settings log an error and missing ones
 * a warning. Paths that lead out of the root are refused before any lookup result can count. Each
 * test works on its own temporary folder filled by the fixture.
 */
#include "platform/device/asset_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "tests/kit/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class AssetStoreFiles : public testing::Test {
 protected:
  // The store is constructed before this runs, so the tests rely on files being looked up when
  // they are loaded.
  void SetUp() override {
    fs::create_directories(root / "Data");
    Write(root / "AppSettings.json", R"({"currentPlatform": 1, "urlPrivacyPolicy": ""})");
    Write(root / "Broken.json", R"({"currentPlatform": 1,)");
    Write(root / "Data" / "Plain", "plain");
    Write(root / "Data" / "Item.txt", "item\ttext");
    Write(root / "Data" / "Item.csv", "item csv");
    Write(root / "Data" / "Table.csv", "table csv");
    Write(root / "Data" / "Both", "exact");
    Write(root / "Data" / "Both.txt", "with extension");
    Write(root / "Data" / "Empty.txt", "");
    // These lie beside the root, where ../outside would reach them once an extension is added, so
    // a refusal cannot be mistaken for a missing file.
    Write(dir.path() / "outside.txt", "secret");
    Write(dir.path() / "outside.json", "{}");
  }
  static void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

  // Members are initialised in this order: root is built from dir, and assets from root.
  TempDir dir;
  fs::path root = dir.path() / "assets";
  AssetStore assets{root};
};

TEST_F(AssetStoreFiles, LoadsSettingsByName) {
  auto settings = assets.LoadSettings("AppSettings");
  ASSERT_TRUE(settings.has_value());
  EXPECT_EQ(settings->at("currentPlatform"), 1);
}

TEST_F(AssetStoreFiles, MalformedSettingsAreAnErrorNamingTheFile) {
  CapturedLog log;
  EXPECT_EQ(assets.LoadSettings("Broken"), std::nullopt);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  EXPECT_TRUE(log.Contains((root / "Broken.json").string()));
}

TEST_F(AssetStoreFiles, MissingSettingsAreAWarning) {
  CapturedLog log;
  EXPECT_EQ(assets.LoadSettings("NoSuchSettings"), std::nullopt);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
  EXPECT_TRUE(log.Contains("NoSuchSettings"));
}

// Data/Both takes the exact name although Both.txt exists, and Data/Item takes .txt before .csv. A
// folder is not a text, while an empty file is a found text and not a missing one.
TEST_F(AssetStoreFiles, TextAssetsTryThePathThenTxtThenCsv) {
  struct Case {
    std::string path;
    std::optional<std::string> text;
  };
  const Case cases[] = {
      {"Data/Plain", "plain"},        {"Data/Item", "item\ttext"}, {"Data/Table", "table csv"},
      {"Data/Item.csv", "item csv"},  {"Data/Both", "exact"},      {"Data/Empty", ""},
      {"Data/Missing", std::nullopt}, {"Data", std::nullopt},      {"./Data/Plain", "plain"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.path);
    EXPECT_EQ(assets.LoadText(test.path), test.text);
  }
}

TEST_F(AssetStoreFiles, PathsLeavingTheRootAreRefused) {
  // Data/.. stays inside but names the root itself, and an absolute path would replace the root
  // when joined to it.
  const std::string paths[] = {
      "../outside", "Data/../../outside", "Data/..", (dir.path() / "outside.txt").string(), "/etc/hostname", ""};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    // A fresh capture for each path makes the expected count one per refusal.
    CapturedLog log;
    EXPECT_EQ(assets.LoadText(path), std::nullopt);
    EXPECT_EQ(log.Count("leaves the asset folder"), 1);
  }
  CapturedLog log;
  EXPECT_EQ(assets.LoadSettings("../outside"), std::nullopt);
  EXPECT_EQ(log.Count("leaves the asset folder"), 1);
}

}  // namespace
