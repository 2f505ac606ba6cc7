#include "platform/web/page_prefs_store.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "platform/core/log.h"

namespace {

// The page's storage as the browser would keep it; shared so a second store sees a "reload".
struct FakeStorage : PageStorage {
  struct State {
    bool available = true;
    bool refuseWrites = false;
    int writes = 0;
    std::map<std::string, std::string> items;
  };
  explicit FakeStorage(std::shared_ptr<State> shared) : state(std::move(shared)) {}

  bool Available() override { return state->available; }
  std::optional<std::string> Read(const std::string& item) override {
    auto found = state->items.find(item);
    if (found == state->items.end()) return std::nullopt;
    return found->second;
  }
  bool Write(const std::string& item, const std::string& text) override {
    if (state->refuseWrites) return false;
    ++state->writes;
    state->items[item] = text;
    return true;
  }

  std::shared_ptr<State> state;
};

struct PagePrefsStoreTest : ::testing::Test {
  std::unique_ptr<PagePrefsStore> Open() {
    return std::make_unique<PagePrefsStore>(std::make_unique<FakeStorage>(state));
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
  auto prefs = Open();
  EXPECT_EQ(prefs->GetInt("best_small"), 1234);
  EXPECT_EQ(prefs->GetFloat("volume"), 0.1f);
  EXPECT_EQ(prefs->GetString("name"), "Grüße \"quoted\"");
  EXPECT_FALSE(prefs->HasKey("gone"));
  // Read as another type, a value gives the default, as a missing key does.
  EXPECT_EQ(prefs->GetInt("volume", -1), -1);
  EXPECT_EQ(prefs->GetString("best_small", "none"), "none");
}

TEST_F(PagePrefsStoreTest, WritesWaitForAFlushAndAFlushWithoutChangesWritesNothing) {
  auto prefs = Open();
  prefs->SetInt("a", 1);
  prefs->SetInt("b", 2);
  EXPECT_EQ(state->writes, 0);
  EXPECT_TRUE(prefs->dirty());
  prefs->Flush();
  prefs->Flush();
  EXPECT_EQ(state->writes, 1);
  EXPECT_FALSE(prefs->dirty());
  prefs->DeleteKey("missing");
  prefs->Flush();
  EXPECT_EQ(state->writes, 1);
  prefs->DeleteAll();
  prefs->Flush();
  EXPECT_EQ(state->writes, 2);
  EXPECT_FALSE(Open()->HasKey("a"));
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

TEST_F(PagePrefsStoreTest, ARefusedWriteIsSaidOnceAndTriedAgainAtTheNextChange) {
  CapturedLog log;
  auto prefs = Open();
  state->refuseWrites = true;
  EXPECT_TRUE(prefs->SetInt("best_small", 7));  // the refusal comes at the flush
  prefs->Flush();
  prefs->Flush();
  EXPECT_FALSE(prefs->SetInt("best_small", 8));
  prefs->Flush();
  EXPECT_EQ(log.Count("refused"), 1);
  EXPECT_EQ(prefs->GetInt("best_small"), 8);
  EXPECT_TRUE(prefs->dirty());
  state->refuseWrites = false;
  prefs->Flush();
  EXPECT_TRUE(state->items.empty());  // blocked until something changes
  EXPECT_FALSE(prefs->SetInt("best_small", 9));
  prefs->Flush();
  EXPECT_EQ(Open()->GetInt("best_small"), 9);
  EXPECT_TRUE(prefs->SetInt("best_small", 10));  // a write went through again
}

TEST_F(PagePrefsStoreTest, UnreadableStoredTextStartsFromNone) {
  struct Case {
    const char* text;
    bool warned;
  };
  const Case cases[] = {{"{not json", true}, {"[1,2]", true}, {R"({"a":{"int":"x"},"b":{"int":3}})", false}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.text);
    state->items[PagePrefsStore::kItem] = test.text;
    CapturedLog log;
    auto prefs = Open();
    EXPECT_FALSE(prefs->HasKey("a"));  // a badly typed entry is left out, the rest is kept
    EXPECT_EQ(prefs->GetInt("b"), test.warned ? 0 : 3);
    EXPECT_EQ(log.Count("unreadable"), test.warned ? 1 : 0);
  }
}

// A number the store could not have written (out of its type's range) is left out, not wrapped or made
// infinite, and what is written back reads back the same.
TEST_F(PagePrefsStoreTest, StoredNumbersOutOfTheirTypesRangeAreLeftOut) {
  state->items[PagePrefsStore::kItem] =
      R"({"big":{"int":2147483648},"small":{"int":-2147483649},"huge":{"int":18446744073709551615},)"
      R"("far":{"float":1e300},"near":{"float":-1e39},"max":{"int":2147483647},"min":{"int":-2147483648},)"
      R"("wide":{"float":3.4e38}})";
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
  const std::string written = state->items[PagePrefsStore::kItem];
  auto reloaded = Open();
  reloaded->SetInt("changed", 1);
  reloaded->Flush();
  EXPECT_EQ(state->items[PagePrefsStore::kItem], written);
}

}  // namespace
