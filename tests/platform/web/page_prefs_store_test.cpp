#include "platform/web/page_prefs_store.h"

#include <gtest/gtest.h>

#include <climits>

#include <map>
#include <memory>
#include <vector>

#include "platform/core/log.h"

namespace {

// The page's storage as the browser keeps it for every tab of the page: each FakeStorage is one tab's
// view, and a write tells the other tabs' watchers, never the writer's own.
struct FakeStorage : PageStorage {
  struct State {
    bool available = true;
    bool refuseWrites = false;
    int writes = 0;
    std::vector<std::string> written;
    std::map<std::string, std::string> items;
    std::vector<FakeStorage*> tabs;

    void Tell(const FakeStorage* writer, const std::string& item, const std::optional<std::string>& text) {
      for (FakeStorage* tab : tabs) {
        if (tab != writer && tab->watcher) tab->watcher(item, text);
      }
    }
  };
  explicit FakeStorage(std::shared_ptr<State> shared) : state(std::move(shared)) { state->tabs.push_back(this); }
  ~FakeStorage() override { std::erase(state->tabs, this); }

  bool Available() override { return state->available; }
  std::vector<std::string> Items(const std::string& prefix) override {
    std::vector<std::string> names;
    for (const auto& [name, text] : state->items) {
      if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
  }
  std::optional<std::string> Read(const std::string& item) override {
    auto found = state->items.find(item);
    if (found == state->items.end()) return std::nullopt;
    return found->second;
  }
  bool Write(const std::string& item, const std::string& text) override {
    if (state->refuseWrites) return false;
    ++state->writes;
    state->written.push_back(item);
    state->items[item] = text;
    state->Tell(this, item, text);
    return true;
  }
  bool Remove(const std::string& item) override {
    if (state->items.erase(item) > 0) state->Tell(this, item, std::nullopt);
    return true;
  }
  void Watch(ChangedElsewhere changed) override { watcher = std::move(changed); }

  std::shared_ptr<State> state;
  ChangedElsewhere watcher;
};

std::string Item(const std::string& key) { return std::string(PagePrefsStore::kPrefix) + key; }

using Kind = PagePrefRule::Kind;
using Merge = PagePrefRule::Merge;

std::map<std::string, PagePrefRule> Rules() {
  return {{"best", PagePrefRule::Number(Kind::Int, 0, INT_MAX, Merge::Highest)},
          {"volume", PagePrefRule::Number(Kind::Float, 0, 1)},
          {"name", PagePrefRule::Text(16)},
          {"game", PagePrefRule::Text(PagePrefRule::kMaxStringBytes, Merge::Owned)}};
}

struct PagePrefsStoreTest : ::testing::Test {
  // One tab of the page; a second call is a second tab, or the page after a reload.
  std::unique_ptr<PagePrefsStore> Open() {
    return std::make_unique<PagePrefsStore>(std::make_unique<FakeStorage>(state), Rules());
  }
  std::shared_ptr<FakeStorage::State> state = std::make_shared<FakeStorage::State>();
};

TEST_F(PagePrefsStoreTest, ValuesAndTheirTypesSurviveAReload) {
  {
    auto prefs = Open();
    EXPECT_TRUE(prefs->SetInt("best_small", 1234));
    prefs->SetFloat("volume", 0.1f);
    prefs->SetString("name", "Grüße \"quoted\"");
    prefs->SetInt("gone", 1);
    prefs->DeleteKey("gone");
    prefs->Flush();
  }
  EXPECT_EQ(state->items[Item("best_small")], R"({"int":1234})");
  auto prefs = Open();
  EXPECT_EQ(prefs->GetInt("best_small"), 1234);
  EXPECT_EQ(prefs->GetFloat("volume"), 0.1f);
  EXPECT_EQ(prefs->GetString("name"), "Grüße \"quoted\"");
  EXPECT_FALSE(prefs->HasKey("gone"));
  EXPECT_EQ(state->items.count(Item("gone")), 0u);
  // Read as another type, a value gives the default, as a missing key does.
  EXPECT_EQ(prefs->GetInt("volume", -1), -1);
  EXPECT_EQ(prefs->GetString("best_small", "none"), "none");
}

TEST_F(PagePrefsStoreTest, AFlushWritesOnlyWhatChangedAndLeavesEveryOtherItemAsItIs) {
  state->items["other.app"] = "theirs";
  state->items[Item("left")] = R"({"int":5})";
  auto prefs = Open();
  prefs->SetInt("a", 1);
  prefs->SetInt("b", 2);
  EXPECT_EQ(state->writes, 0);
  EXPECT_TRUE(prefs->dirty());
  prefs->Flush();
  prefs->Flush();
  EXPECT_EQ(state->written, (std::vector<std::string>{Item("a"), Item("b")}));
  EXPECT_FALSE(prefs->dirty());
  prefs->DeleteKey("missing");
  prefs->Flush();
  EXPECT_EQ(state->writes, 2);
  prefs->SetInt("a", 3);
  prefs->Flush();
  EXPECT_EQ(state->written.back(), Item("a"));
  EXPECT_EQ(state->writes, 3);
  prefs->DeleteAll();
  prefs->Flush();
  EXPECT_FALSE(Open()->HasKey("a"));
  EXPECT_EQ(state->items.count(Item("left")), 0u);
  EXPECT_EQ(state->items["other.app"], "theirs");  // not ours
}

TEST_F(PagePrefsStoreTest, AnUnusableStorageKeepsThePreferencesInMemoryAndSaysSoOnce) {
  state->available = false;
  CapturedLog log;
  auto prefs = Open();
  EXPECT_FALSE(prefs->SetInt("best_small", 7));  // not kept beyond the visit
  prefs->Flush();
  EXPECT_FALSE(prefs->persistent());
  EXPECT_EQ(prefs->GetInt("best_small"), 7);
  EXPECT_TRUE(state->items.empty());
  EXPECT_EQ(log.Count("kept in memory for this visit"), 1);
}

TEST_F(PagePrefsStoreTest, AStorageThatRefusesWritesIsStillReadAndKeepsChangesInMemorySaidOnce) {
  state->items[Item("best")] = R"({"int":777})";
  state->refuseWrites = true;
  CapturedLog log;
  auto prefs = Open();
  EXPECT_TRUE(prefs->persistent());
  EXPECT_EQ(prefs->GetInt("best"), 777);
  EXPECT_TRUE(prefs->SetInt("best", 778));  // the refusal comes at the flush
  prefs->Flush();
  prefs->Flush();
  EXPECT_FALSE(prefs->SetInt("best", 779));
  prefs->Flush();
  EXPECT_EQ(log.Count("refused"), 1);
  EXPECT_EQ(prefs->GetInt("best"), 779);
  EXPECT_TRUE(prefs->dirty());
  state->refuseWrites = false;
  prefs->Flush();
  EXPECT_EQ(state->items[Item("best")], R"({"int":777})");  // blocked until something changes
  EXPECT_FALSE(prefs->SetInt("best", 780));
  prefs->Flush();
  EXPECT_EQ(Open()->GetInt("best"), 780);
  EXPECT_TRUE(prefs->SetInt("best", 781));  // a write went through again
}

TEST_F(PagePrefsStoreTest, EachStoredValueIsCheckedOnLoadAndWhatFailsIsLeftOutAndNeverRewritten) {
  struct Case {
    const char* key;
    std::string text;
    const char* problem;  // empty: kept
  };
  const std::string junk = R"({"string":")" + std::string(3'000'000, 'x') + R"("})";
  const Case cases[] = {
      {"best", R"({"int":-5})", "-5 is outside 0 to 2147483647"},
      {"best", R"({"int":4294967417})", "does not fit in 32 bits"},
      {"best", R"({"int":99999999999999999999})", "not a whole number"},
      {"best", R"({"string":"121"})", "it is a text, not a whole number"},
      {"best", R"({"int":121})", ""},
      {"volume", R"({"float":1.5})", "1.5 is outside 0 to 1"},
      {"volume", R"({"float":0.25})", ""},
      {"name", R"({"string":"far too long a name"})", "19 bytes, more than 16"},
      {"name", R"({"int":3,"string":"two"})", "not one typed value"},
      {"unknown", junk, "3000013 bytes, more than 65536"},
      {"unknown", R"({"bool":true})", "none of int, float and string"},
      {"unknown", "{oops", "not JSON"},
      {"unknown", R"({"int":-5})", ""},  // no rule: the type's limits only
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.text.substr(0, 60));
    state->items.clear();
    state->writes = 0;
    state->items[Item(test.key)] = test.text;
    CapturedLog log;
    auto prefs = Open();
    const bool kept = std::string(test.problem).empty();
    EXPECT_EQ(prefs->HasKey(test.key), kept);
    EXPECT_EQ(log.Count(std::string("the stored ") + test.key + " is left out"), kept ? 0 : 1);
    if (!kept) {
      EXPECT_TRUE(log.Contains(test.problem)) << (log.Texts().empty() ? "" : log.Texts()[0]);
    }
    prefs->SetInt("another", 1);
    prefs->Flush();
    EXPECT_EQ(state->writes, 1);
    EXPECT_EQ(state->items[Item(test.key)], test.text);
  }
}

TEST_F(PagePrefsStoreTest, TheCombinedItemOfEarlierPagesMovesToItemsOfTheirOwn) {
  state->items[PagePrefsStore::kCombinedItem] =
      R"({"best":{"int":50},"volume":{"float":0.5},"name":{"int":3},"tutorial":{"int":1}})";
  state->items[Item("best")] = R"({"int":121})";  // written since: its own item wins
  CapturedLog log;
  {
    auto prefs = Open();
    EXPECT_EQ(prefs->GetInt("best"), 121);
    EXPECT_EQ(prefs->GetFloat("volume"), 0.5f);
    EXPECT_EQ(prefs->GetInt("tutorial"), 1);
    EXPECT_FALSE(prefs->HasKey("name"));
    EXPECT_EQ(log.Count("the stored name is left out"), 1);
    prefs->Flush();
  }
  EXPECT_EQ(state->items.count(PagePrefsStore::kCombinedItem), 0u);
  EXPECT_EQ(state->items[Item("volume")], R"({"float":0.5})");
  EXPECT_EQ(state->items[Item("best")], R"({"int":121})");
  EXPECT_EQ(Open()->GetInt("tutorial"), 1);

  for (const char* unreadable : {"{not json", "[1,2]"}) {
    state->items = {{PagePrefsStore::kCombinedItem, unreadable}};
    log.Clear();
    auto prefs = Open();
    EXPECT_EQ(log.Count("unreadable"), 1);
    prefs->SetInt("a", 1);
    prefs->Flush();
    EXPECT_EQ(state->items.count(PagePrefsStore::kCombinedItem), 0u);
  }
}

// Two tabs opened on the same storage, the second one stale once the first has played.
TEST_F(PagePrefsStoreTest, ABestScoreNeverGoesDownWhateverTabWritesIt) {
  state->items[Item("best")] = R"({"int":50})";
  auto first = Open();
  auto second = Open();
  int changes = 0;
  PagePrefsStore::Listener counting;
  counting.changedElsewhere = [&] { ++changes; };
  second->SetListener(counting);
  first->SetInt("best", 121);
  first->Flush();
  EXPECT_EQ(second->GetInt("best"), 121);  // the storage event
  EXPECT_EQ(changes, 1);

  // A write from a copy the storage event has not reached yet: the higher one stays, in both.
  second->SetInt("best", 60);
  state->items[Item("best")] = R"({"int":130})";
  second->Flush();
  EXPECT_EQ(state->items[Item("best")], R"({"int":130})");
  EXPECT_EQ(second->GetInt("best"), 130);
  EXPECT_EQ(changes, 2);
  second->SetInt("best", 140);
  second->Flush();
  EXPECT_EQ(first->GetInt("best"), 140);

  // A lower value written elsewhere (a tab of an earlier page) is put back up.
  state->items[Item("best")] = R"({"int":10})";
  state->Tell(nullptr, Item("best"), R"({"int":10})");
  EXPECT_EQ(first->GetInt("best"), 140);
  EXPECT_TRUE(first->dirty());
  first->Flush();
  EXPECT_EQ(state->items[Item("best")], R"({"int":140})");
}

TEST_F(PagePrefsStoreTest, OtherTabsChangesOfOtherKeysAreTakenAndNeverOverwritten) {
  auto first = Open();
  auto second = Open();
  first->SetFloat("volume", 0.25f);
  first->Flush();
  second->SetString("name", "mine");
  second->Flush();
  EXPECT_EQ(second->GetFloat("volume"), 0.25f);
  EXPECT_EQ(first->GetString("name"), "mine");
  EXPECT_EQ(Open()->GetFloat("volume"), 0.25f);
  // A change this tab has not written yet is the latest: it goes in at the flush.
  first->SetFloat("volume", 0.75f);
  second->SetFloat("volume", 0.5f);
  second->Flush();
  EXPECT_EQ(first->GetFloat("volume"), 0.75f);
  first->Flush();
  EXPECT_EQ(second->GetFloat("volume"), 0.75f);
  // Bad text from elsewhere is left out; removal and clearing come through.
  state->Tell(nullptr, Item("volume"), R"({"float":7})");
  EXPECT_EQ(second->GetFloat("volume"), 0.75f);
  first->DeleteKey("name");
  first->Flush();
  EXPECT_FALSE(second->HasKey("name"));
  second->SetInt("best", 9);
  second->Flush();
  // Cleared elsewhere (the browser's clear()): what this tab has not changed goes, but a best score stays
  // in memory, unwritten until it changes, and so does this tab's own change.
  first->SetString("name", "unwritten");
  state->items.clear();
  state->Tell(nullptr, "", std::nullopt);
  EXPECT_FALSE(first->HasKey("volume"));
  EXPECT_EQ(first->GetInt("best"), 9);
  EXPECT_EQ(first->GetString("name"), "unwritten");
  EXPECT_FALSE(second->HasKey("volume"));
  EXPECT_FALSE(second->dirty());
  EXPECT_TRUE(state->items.empty());
}

TEST_F(PagePrefsStoreTest, AGameInProgressIsOneTabsAndTheOtherIsToldOnce) {
  auto first = Open();
  auto second = Open();
  std::vector<std::string> told;
  for (auto [tab, name] : {std::pair{first.get(), "first "}, std::pair{second.get(), "second "}}) {
    PagePrefsStore::Listener telling;
    telling.heldElsewhere = [&told, name = std::string(name)](const std::string& key) { told.push_back(name + key); };
    tab->SetListener(telling);
  }
  first->SetString("game", "first's turn 1");
  first->Flush();
  first->SetString("game", "first's turn 2");
  first->Flush();
  EXPECT_EQ(second->GetString("game"), "first's turn 2");  // seen in the menu's offer

  // The second tab continues it; the first goes on with its stale board.
  second->SetString("game", "second's turn 3");
  second->Flush();
  CapturedLog log;
  for (int turn = 3; turn <= 4; ++turn) {
    first->SetString("game", "first's turn " + std::to_string(turn));
    first->Flush();
  }
  first->DeleteKey("game");  // its game over
  first->Flush();
  EXPECT_EQ(state->items[Item("game")], R"({"string":"second's turn 3"})");
  EXPECT_EQ(told, (std::vector<std::string>{"first game"}));
  EXPECT_EQ(log.Count("held by another tab"), 1);

  // Going to the menu saves and reads in one frame: reading its own unwritten save is no sight of the
  // stored one, so the stale save still does not go in.
  first->SetString("game", "first's stale save");
  EXPECT_EQ(first->GetString("game"), "first's stale save");
  first->Flush();
  EXPECT_EQ(state->items[Item("game")], R"({"string":"second's turn 3"})");
  // Once the first tab's game has read what is stored (its menu), which is the other tab's game, a new
  // game of its own takes the key.
  EXPECT_EQ(first->GetString("game"), "second's turn 3");
  first->DeleteKey("game");
  first->SetString("game", "first's new game");
  first->Flush();
  EXPECT_EQ(state->items[Item("game")], R"({"string":"first's new game"})");
  second->SetString("game", "second's turn 4");
  second->Flush();
  EXPECT_EQ(state->items[Item("game")], R"({"string":"first's new game"})");
  EXPECT_EQ(told, (std::vector<std::string>{"first game", "second game"}));
  // A reload has seen what it loaded.
  auto reloaded = Open();
  reloaded->SetString("game", "after the reload");
  reloaded->Flush();
  EXPECT_EQ(state->items[Item("game")], R"({"string":"after the reload"})");
}

// A number the store could not have written (out of its type's range) is left out, not wrapped or made
// infinite, and what is stored in range reads back the same.
TEST_F(PagePrefsStoreTest, StoredNumbersOutOfTheirTypesRangeAreLeftOut) {
  const std::map<std::string, std::string> stored = {{"big", R"({"int":2147483648})"},
                                                     {"small", R"({"int":-2147483649})"},
                                                     {"huge", R"({"int":18446744073709551615})"},
                                                     {"far", R"({"float":1e300})"},
                                                     {"near", R"({"float":-1e39})"},
                                                     {"max", R"({"int":2147483647})"},
                                                     {"min", R"({"int":-2147483648})"},
                                                     {"wide", R"({"float":3.4e38})"}};
  for (const auto& [key, text] : stored) state->items[Item(key)] = text;
  auto prefs = Open();
  for (const char* key : {"big", "small", "huge", "far", "near"}) {
    SCOPED_TRACE(key);
    EXPECT_FALSE(prefs->HasKey(key));
  }
  EXPECT_EQ(prefs->GetInt("max"), 2147483647);
  EXPECT_EQ(prefs->GetInt("min"), -2147483648);
  EXPECT_EQ(prefs->GetFloat("wide"), 3.4e38f);
  prefs->SetInt("changed", 1);
  prefs->Flush();
  for (const char* key : {"max", "min", "wide"}) EXPECT_EQ(state->items[Item(key)], stored.at(key)) << key;
}

}  // namespace
