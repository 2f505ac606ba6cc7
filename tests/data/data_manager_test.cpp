/*
 * Checks how DataManager keeps one record as JSON text in the engine's PrefsStore. The first Get
 * loads the record or makes a new one, later calls hand out the same object, tests change it
 * through that pointer, and Save writes it back under "gamedata". A load that fails gives null and
 * must leave the stored text as it was. Since a loaded record stays in memory, a test that wants
 * to see the stored text read again has to end the manager or the engine first.
 */
#include "data/data_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/game_data.h"
#include "platform/core/log.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/engine.h"
#include "platform/storage/prefs_store.h"
#include "platform/storage/sqlite_prefs_store.h"
#include "tests/kit/temp_dir.h"
#include "tests/kit/test_services.h"

namespace {

// A second record type, to check that a run keeps the type of its first load.
class OtherData : public IData {
 public:
  // This name appears in the error logged when a run that already holds another record type is
  // asked for this one.
  static constexpr std::string_view kClassName = "OtherData";
  static const std::vector<DataManager::Field<OtherData>>& JsonFields() {
    static const std::vector<DataManager::Field<OtherData>> fields = {{"Count", &OtherData::Count}};
    return fields;
  }
  int Count = 0;
};

class DataManagerTest : public testing::Test {
 protected:
  PrefsStore& prefs() { return headless.engine().prefs(); }
  // Drops the manager so that the next use reads the store again, as a new app run would.
  void Reload() {
    // Only the manager goes; the engine and its store stay, so whatever was saved is still there
    // for the next load.
    DataManager::Instance()->gameObject().Destroy();
    headless.Step();
  }

  HeadlessEngine headless{TestServices()};
};

// Nothing stored is not a fault: Get returns a record with its starting values. Null is kept for
// stored text that cannot be loaded.
TEST_F(DataManagerTest, FreshInstallGivesANewRecordOnAPersistentManager) {
  auto data = DataManager::Get<GameData>();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->DeckId, 0);
  EXPECT_EQ(data->DeckValue, "");
  EXPECT_EQ(data->Level, 0);
  EXPECT_EQ(data->ItemRefreshCount, 3);
  EXPECT_EQ(data->ItemMagicCount, 3);
  EXPECT_EQ(DataManager::Get<GameData>(), data) << "later loads return the same record";
  SceneObject object = DataManager::Instance()->gameObject();
  EXPECT_EQ(object.name(), "[DataManager]");
  EXPECT_TRUE(object.isPersistent());
  EXPECT_FALSE(prefs().HasKey("gamedata")) << "loading writes nothing";
}

TEST_F(DataManagerTest, SaveWritesTheMembersInDeclarationOrder) {
  DataManager::Get<GameData>()->Level = 5;
  DataManager::Save();
  // Comparing the whole text pins member names, order and spacing, so renaming or reordering a
  // member of GameData fails here.
  EXPECT_EQ(prefs().GetString("gamedata"),
            R"({"DeckId":0,"DeckValue":"","Level":5,"ItemRefreshCount":3,"ItemMagicCount":3})");
}

TEST(DataManagerRuns, ASavedLevelIsThereInTheNextRun) {
  // Declared first and so destroyed last: the directory outlives both engines that use the
  // database in it.
  TempDir dir;
  const auto file = dir.path() / "prefs.db";
  {
    // The enclosing block ends the first engine before the file is opened again, so the 5 read by
    // the second one can only have come from disk.
    EngineServices services = TestServices();
    services.prefs = SqlitePrefsStore::Open(file);
    HeadlessEngine first{std::move(services)};
    DataManager::Get<GameData>()->Level = 5;
    DataManager::Save();
  }
  EngineServices services = TestServices();
  services.prefs = SqlitePrefsStore::Open(file);
  HeadlessEngine second{std::move(services)};
  EXPECT_EQ(DataManager::Get<GameData>()->Level, 5);
  EXPECT_EQ(DataManager::Get<GameData>()->ItemMagicCount, 3);
}

TEST_F(DataManagerTest, TextValuesRoundTripAndStayReadable) {
  struct Case {
    const char* value;
    const char* storedAs;  // how the value appears inside the stored text
  };
  const Case cases[] = {
      {"中文字符", "\"中文字符\""},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"C:\\games\\", R"("C:\\games\\")"},
      {"tab\tline\nend", R"("tab\tline\nend")"},
      {"ünïcødé 🎲 \\\"", R"("ünïcødé 🎲 \\\"")"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.value);
    DataManager::Get<GameData>()->DeckValue = test.value;
    DataManager::Save();
    const std::string stored = prefs().GetString("gamedata");
    EXPECT_NE(stored.find(test.storedAs), std::string::npos) << stored;
    EXPECT_EQ(stored.find("\\u"), std::string::npos) << "no escapes for non-ASCII characters";
    // Without this, Get would return the record still in memory and the comparison would say
    // nothing about the stored text.
    Reload();
    EXPECT_EQ(DataManager::Get<GameData>()->DeckValue, test.value);
  }
}

TEST_F(DataManagerTest, AbsentMembersKeepNewValuesAndUnknownOnesAreIgnored) {
  // The members are not in declaration order, and loading must not depend on it.
  prefs().SetString("gamedata", R"({"Other":[1],"Level":7,"DeckValue":"x"})");
  auto data = DataManager::Get<GameData>();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->Level, 7);
  EXPECT_EQ(data->DeckValue, "x");
  EXPECT_EQ(data->ItemRefreshCount, 3);
}

// The first two values are the limits of a 32-bit int. The stored 0 must replace the starting
// value 3 rather than pass for an absent member.
TEST_F(DataManagerTest, NumbersAtTheEdgesOfTheirFieldsLoad) {
  prefs().SetString("gamedata", R"({"Level":2147483647,"DeckId":-2147483648,"ItemRefreshCount":0})");
  auto data = DataManager::Get<GameData>();
  ASSERT_TRUE(data);
  EXPECT_EQ(data->Level, 2147483647);
  EXPECT_EQ(data->DeckId, -2147483647 - 1);
  EXPECT_EQ(data->ItemRefreshCount, 0);
}

TEST_F(DataManagerTest, UnreadableStoredTextFailsTheLoadAndIsNotOverwritten) {
  struct Case {
    std::string text;
    const char* named;  // the member the error line names, if one is at fault
  };
  // Broken JSON has no member to blame, so those cases name none. 1e300 is a valid double and
  // fails only when it has to fit Level, while 1e400 exceeds even a double and fails with no
  // member named. Unlike CSV cells, 2.5 is refused here, not rounded.
  const Case cases[] = {
      {R"({"Level":)", nullptr},
      {"not json", nullptr},
      {"", nullptr},
      {R"([1,2])", nullptr},
      {R"({"Level":"five"})", "gamedata.Level"},
      {R"({"DeckValue":null})", "gamedata.DeckValue"},
      {R"({"Level":1e300})", "gamedata.Level"},
      {R"({"Level":3000000000})", "gamedata.Level"},
      {R"({"Level":-2147483649})", "gamedata.Level"},
      {R"({"ItemMagicCount":18446744073709551615})", "gamedata.ItemMagicCount"},
      {R"({"Level":true})", "gamedata.Level"},
      {R"({"Level":2.5})", "gamedata.Level"},
      {R"({"DeckId":1e400})", nullptr},
      {R"({"DeckValue":"Zq8SECRET)", nullptr},
  };
  for (const Case& test : cases) {
    const std::string& text = test.text;
    SCOPED_TRACE(text);
    prefs().SetString("gamedata", text);
    CapturedLog log;
    // No Reload is needed between cases: after a failed load there is no record, so the next Get
    // reads the store again.
    EXPECT_EQ(DataManager::Get<GameData>(), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains("[DataManager] Cannot load gamedata: ")) << log.Texts()[0];
    if (test.named) {
      EXPECT_TRUE(log.Contains(test.named)) << log.Texts()[0];
    }
    for (const char* quoted : {"1e", "3000000000", "Zq8SECRET", "five"}) {
      EXPECT_FALSE(log.Contains(quoted)) << "the stored text is not quoted: " << log.Texts()[0];
    }
    // Saving after a failed load must write nothing, or text that might still be recovered would
    // be lost.
    DataManager::Save();
    EXPECT_EQ(prefs().GetString("gamedata"), text);
    EXPECT_EQ(DataManager::Get<GameData>(), nullptr) << "the record stays none";
  }
}

TEST_F(DataManagerTest, ARecordThatCannotBeWrittenLeavesTheStoredTextAlone) {
  DataManager::Get<GameData>()->Level = 2;
  DataManager::Save();
  const std::string saved = prefs().GetString("gamedata");
  // The byte 0xff cannot occur in UTF-8, so the record cannot be turned into JSON. The failure
  // must come before the store is touched, which leaves the text with Level 2.
  DataManager::Get<GameData>()->DeckValue = "broken \xff text";
  CapturedLog log;
  DataManager::Save();
  EXPECT_TRUE(log.Contains("[DataManager] Cannot save gamedata: ")) << testing::PrintToString(log.Texts());
  EXPECT_EQ(prefs().GetString("gamedata"), saved);
}

TEST_F(DataManagerTest, SaveBeforeAnyLoadWritesEmptyTextUnderTheDefaultName) {
  DataManager::Save();
  EXPECT_TRUE(prefs().HasKey("_data"));
  // The fallback "unset" tells a stored empty text from a missing key.
  EXPECT_EQ(prefs().GetString("_data", "unset"), "");
  EXPECT_FALSE(prefs().HasKey("gamedata"));
}

TEST_F(DataManagerTest, ARunKeepsTheRecordTypeOfItsFirstLoad) {
  auto data = DataManager::Get<GameData>();
  CapturedLog log;
  EXPECT_EQ(DataManager::Get<OtherData>(), nullptr);
  EXPECT_TRUE(log.Contains("[DataManager] The saved record of this run is GameData, not OtherData."));
  // The refused request must not disturb the loaded record: the same object is still handed out.
  EXPECT_EQ(DataManager::Get<GameData>(), data);
}

TEST_F(DataManagerTest, DeleteAllClearsTheStoreButNotTheRecordInMemory) {
  auto data = DataManager::Get<GameData>();
  data->Level = 9;
  DataManager::Save();
  prefs().SetInt("BestScore8x8", 120);
  // The whole store is emptied, including keys that DataManager did not write, such as the best
  // score. The 9 read afterwards comes from memory; a new record would give 0.
  DataManager::DeleteAll();
  EXPECT_FALSE(prefs().HasKey("gamedata"));
  EXPECT_FALSE(prefs().HasKey("BestScore8x8"));
  EXPECT_EQ(DataManager::Get<GameData>()->Level, 9);
}

}  // namespace
