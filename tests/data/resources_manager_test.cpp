/*
 * Tests how ResourcesManager finds the table file of a record class, parses it and caches the set.
 * The fixture writes small files into a temporary Data folder and runs a headless engine on it; a
 * load passes the lines that are not comments to the record class's ParseData and keeps the
 * accepted records in a TableDataSetT. Synchronous and asynchronous loads share one cache, which
 * does not outlive its engine. An asynchronous load of an uncached set finishes only after
 * headless.Step. The last test checks the set's lookups with neither engine nor file.
 */
#include "data/resources_manager.h"

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/table_data_set.h"
#include "platform/core/log.h"
#include "platform/core/task.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/engine.h"
#include "tests/kit/temp_dir.h"
#include "tests/kit/test_services.h"

namespace fs = std::filesystem;

namespace {

// "<id><separator><name>"; anything else is rejected. Keeps the line it was given.
class IdNameRecord : public ITableData {
 public:
  int Id() const override { return id; }
  // Splits at the first separator only, so "1\tSword" gives id 1 and name "Sword", and further
  // separators stay in the name. The number must fill all the text before the separator: "x\tAxe"
  // fails at the first character, "12x\tAxe" stops early at the x, and an empty id is an error
  // too. The line is stored before any check, so it is set on rejection as well.
  bool ParseData(std::string_view data, std::string_view separators) override {
    line = std::string(data);
    const auto split = data.find_first_of(separators);
    if (split == std::string_view::npos) return false;
    const char* end = data.data() + split;
    auto [stop, error] = std::from_chars(data.data(), end, id);
    if (error != std::errc() || stop != end) return false;
    name = std::string(data.substr(split + 1));
    return true;
  }

  int id = 0;
  std::string name;
  std::string line;
};

// The loader takes the file name and the cache key from kClassName, not from the C++ type name.
class TItem : public IdNameRecord {
 public:
  static constexpr std::string_view kClassName = "TItem";
};
// Its T belongs to the word, which shows that the leading letter is dropped without regard to
// meaning: the table is looked up as "ower".
class Tower : public IdNameRecord {
 public:
  static constexpr std::string_view kClassName = "Tower";
};
class Weapon : public IdNameRecord {
 public:
  static constexpr std::string_view kClassName = "Weapon";
};
// Takes every line as it comes.
class Line : public IdNameRecord {
 public:
  static constexpr std::string_view kClassName = "Line";
  // Accepts everything, blank lines included, so a test sees exactly what the loader passes on.
  // The id stays 0 and the name stays empty.
  bool ParseData(std::string_view data, std::string_view) override {
    line = std::string(data);
    return true;
  }
};

namespace other {
// Same class name as ::TItem, another record type.
class TItem : public IdNameRecord {
 public:
  static constexpr std::string_view kClassName = "TItem";
};
}  // namespace other

class ResourcesManagerTest : public testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir.path() / "Data"); }
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // following load reads it. Binary mode keeps \r and \n as given, which the line break test
  // depends on. Writing to the same path again replaces the earlier text.
  void Write(const std::string& path, const std::string& text) {
    std::ofstream(dir.path() / path, std::ios::binary) << text;
  }
  // Collects the lines as ParseData received them, so that a whole set can be compared in one
  // expectation.
  template <class T>
  static std::vector<std::string> Lines(const TableDataSetT<T>& set) {
    std::vector<std::string> lines;
    for (const T& record : set.data) lines.push_back(record.line);
    return lines;
  }

  // Must stay above headless: members are built in order of declaration and the engine's services
  // take this path. In the reverse order of destruction the engine goes first, while the folder
  // object still exists.
  TempDir dir;
  HeadlessEngine headless{TestServices(dir.path())};
};

// The files under the full names Data/TItem and Data/Tower are decoys: reading one of them would
// show up in the record's name. Weapon has no leading T and exists only with the .txt ending, so
// it proves that this ending is found too.
TEST_F(ResourcesManagerTest, TheClassNameGivesThePathAndALeadingTIsDropped) {
  Write("Data/Item", "1\tfrom Data/Item\n");
  Write("Data/TItem", "1\tfrom Data/TItem\n");
  Write("Data/ower", "1\tfrom Data/ower\n");
  Write("Data/Tower", "1\tfrom Data/Tower\n");
  Write("Data/Weapon.txt", "1\tfrom Data/Weapon.txt\n");
  ASSERT_TRUE(ResourcesManager::GetTableData<TItem>());
  ASSERT_TRUE(ResourcesManager::GetTableData<Tower>());
  ASSERT_TRUE(ResourcesManager::GetTableData<Weapon>());
  EXPECT_EQ(ResourcesManager::GetTableData<TItem>()->At(0).name, "from Data/Item");
  EXPECT_EQ(ResourcesManager::GetTableData<Tower>()->At(0).name, "from Data/ower");
  EXPECT_EQ(ResourcesManager::GetTableData<Weapon>()->At(0).name, "from Data/Weapon.txt");
}

TEST_F(ResourcesManagerTest, RecordLinesReachParseDataInFileOrderWithoutComments) {
  Write("Data/Item", "# id\tname\n1\tSword\n2\tShield\n");
  auto items = ResourcesManager::GetTableData<TItem>();
  ASSERT_TRUE(items);
  ASSERT_EQ(items->count(), 2);
  EXPECT_EQ(items->At(0).id, 1);
  EXPECT_EQ(items->At(0).name, "Sword");
  EXPECT_EQ(items->At(1).id, 2);
  EXPECT_EQ(items->At(1).name, "Shield");
}

// Only spaces are trimmed, tabs stay. \r\n counts as one break, or an empty record would follow
// "padded", and a lone \r is a break as well. The two empty records come from the blank line after
// "lone cr" and from the line of two spaces; the comment lines leave none, even when indented.
TEST_F(ResourcesManagerTest, LineBreaksAndTrimming) {
  Write("Data/Line",
        "  padded  \r\n\tleading tab stays\t\rlone cr\n\n   # indented comment\n#comment\r\n  \nlast line, no break");
  auto lines = ResourcesManager::GetTableData<Line>();
  ASSERT_TRUE(lines);
  EXPECT_EQ(Lines(*lines),
            (std::vector<std::string>{"padded", "\tleading tab stays\t", "lone cr", "", "", "last line, no break"}));
}

// The second line has no number and the third has x where the id belongs, so ParseData returns
// false for both. Rejected lines leave no gap: Bow, from the fourth line, is at index 1.
TEST_F(ResourcesManagerTest, RejectedLinesAreSkipped) {
  Write("Data/Item", "1\tSword\nno id here\nx\tAxe\n3\tBow\n");
  auto items = ResourcesManager::GetTableData<TItem>();
  ASSERT_TRUE(items);
  ASSERT_EQ(items->count(), 2);
  EXPECT_EQ(items->At(1).name, "Bow");
}

TEST_F(ResourcesManagerTest, AMissingTableIsAnErrorAndIsTriedAgainNextTime) {
  CapturedLog log;
  EXPECT_EQ(ResourcesManager::GetTableData<TItem>(), nullptr);
  EXPECT_EQ(log.Count("Load table TItem is error."), 1);
  EXPECT_EQ(log.Lines().back().level, LogLevel::Error);
  // The failed load left nothing in the cache, so the next call reads the file that exists by now.
  Write("Data/Item", "4\tLance\n");
  auto items = ResourcesManager::GetTableData<TItem>();
  ASSERT_TRUE(items);
  EXPECT_EQ(items->At(0).name, "Lance");
}

TEST_F(ResourcesManagerTest, ASetIsLoadedOnceAndCachedByClassName) {
  Write("Data/Item", "1\tSword\n");
  auto first = ResourcesManager::GetTableData<TItem>();
  // The changed file must go unnoticed: the second call returns the same pointer, still holding
  // Sword.
  Write("Data/Item", "1\tChanged\n");
  EXPECT_EQ(ResourcesManager::GetTableData<TItem>(), first);
  EXPECT_EQ(first->At(0).name, "Sword");
  // Both classes are named "TItem" and so share one cache key. The result is null rather than the
  // cached set seen as the wrong record type.
  EXPECT_EQ(ResourcesManager::GetTableData<other::TItem>(), nullptr) << "the key holds a set of another type";
}

TEST_F(ResourcesManagerTest, AnAsynchronousLoadCompletesInALaterFrameAndIsCached) {
  Write("Data/Item", "# id\tname\n1\tSword\n");
  // The task is not done when the call returns; stepping the engine completes it.
  Task<std::shared_ptr<TableDataSetT<TItem>>> loading = ResourcesManager::GetTableDataAsync<TItem>();
  EXPECT_FALSE(loading.IsDone());
  headless.Step(2);
  ASSERT_TRUE(loading.IsSucceeded());
  auto items = loading.Result();
  ASSERT_TRUE(items);
  ASSERT_EQ(items->count(), 1);
  EXPECT_EQ(items->At(0).name, "Sword");
  // The synchronous call returns the very set the asynchronous load stored.
  EXPECT_EQ(ResourcesManager::GetTableData<TItem>(), items);
  Task<std::shared_ptr<TableDataSetT<TItem>>> cached = ResourcesManager::GetTableDataAsync<TItem>();
  ASSERT_TRUE(cached.IsSucceeded()) << "a cached set is there at once";
  EXPECT_EQ(cached.Result(), items);
}

TEST_F(ResourcesManagerTest, AMissingTableLoadedAsynchronouslyGivesNoneAndNoCacheEntry) {
  CapturedLog log;
  auto loading = ResourcesManager::GetTableDataAsync<Tower>();
  headless.Step(2);
  // A missing table does not make the task fail: it succeeds with a null result, so callers have
  // to check the result as well as the state.
  ASSERT_TRUE(loading.IsSucceeded());
  EXPECT_EQ(loading.Result(), nullptr);
  EXPECT_EQ(log.Count("Load table Tower is error."), 1);
  Write("Data/ower", "1\tKeep\n");
  auto retried = ResourcesManager::GetTableDataAsync<Tower>();
  headless.Step(2);
  ASSERT_TRUE(retried.IsSucceeded());
  ASSERT_TRUE(retried.Result());
  EXPECT_EQ(retried.Result()->At(0).name, "Keep");
}

// The second request starts before the first has stored its set, so it finds no cached one and
// parses again. The set stored last wins the cache, while the shared pointer in the first task
// keeps the earlier set alive.
TEST_F(ResourcesManagerTest, OverlappingAsynchronousLoadsBothParseAndTheLaterStays) {
  Write("Data/Item", "1\tSword\n");
  auto first = ResourcesManager::GetTableDataAsync<TItem>();
  auto second = ResourcesManager::GetTableDataAsync<TItem>();
  headless.Step(2);
  ASSERT_TRUE(first.IsSucceeded());
  ASSERT_TRUE(second.IsSucceeded());
  ASSERT_TRUE(first.Result());
  ASSERT_TRUE(second.Result());
  EXPECT_NE(first.Result(), second.Result()) << "each request parsed a set of its own";
  EXPECT_EQ(first.Result()->At(0).name, "Sword") << "the earlier set stays usable";
  EXPECT_EQ(ResourcesManager::GetTableData<TItem>(), second.Result());
}

// Same class, same path, but a new engine in each round. A cache that outlived its engine would
// still give Sword in the second round, where the file says Shield.
TEST(ResourcesManagerRuns, EveryRunStartsWithoutCachedTables) {
  TempDir dir;
  fs::create_directories(dir.path() / "Data");
  for (const char* name : {"Sword", "Shield"}) {
    std::ofstream(dir.path() / "Data" / "Item") << "1\t" << name << "\n";
    HeadlessEngine headless{TestServices(dir.path())};
    auto items = ResourcesManager::GetTableData<TItem>();
    ASSERT_TRUE(items);
    EXPECT_EQ(items->At(0).name, name);
  }
}

TEST_F(ResourcesManagerTest, InstanceIsOnePersistentComponent) {
  Ref<ResourcesManager> instance = ResourcesManager::Instance();
  ASSERT_TRUE(instance);
  EXPECT_EQ(instance->gameObject().name(), "[ResourcesManager]");
  EXPECT_TRUE(instance->gameObject().isPersistent());
  EXPECT_EQ(ResourcesManager::Instance(), instance);
  // The old reference is kept to compare with: after the destroyed object's frame has passed,
  // Instance must return a different component.
  instance->gameObject().Destroy();
  headless.Step();
  EXPECT_TRUE(ResourcesManager::Instance()) << "a destroyed instance is made again";
  EXPECT_FALSE(ResourcesManager::Instance() == instance);
}

TEST(TableDataSetT, Lookups) {
  TableDataSetT<TItem> empty;
  EXPECT_EQ(empty.count(), 0);
  EXPECT_EQ(empty.Get(1), nullptr);
  EXPECT_EQ(empty[0], nullptr);
  EXPECT_EQ(empty.Any([](const TItem&) { return true; }), nullptr);

  TableDataSetT<TItem> set;
  // Id 1 occurs twice, so Get has to choose the first record while Any has to return both.
  for (auto [id, name] : {std::pair{1, "Sword"}, {2, "Shield"}, {1, "Second sword"}}) {
    TItem item;
    item.id = id;
    item.name = name;
    set.Add(item);
  }
  ASSERT_EQ(set.count(), 3);
  ASSERT_TRUE(set.Get(1));
  EXPECT_EQ(set.Get(1)->name, "Sword") << "the first record with the id";
  EXPECT_EQ(set.Contains(2), set.Get(2));
  EXPECT_EQ(set.Get(3), nullptr);
  // The index operator gives null outside 0 to 2, while At throws std::out_of_range for the same
  // indices.
  EXPECT_EQ(set[2], &set.data[2]);
  EXPECT_EQ(set[-1], nullptr);
  EXPECT_EQ(set[3], nullptr);
  EXPECT_EQ(&set.At(1), &set.data[1]);
  EXPECT_THROW(set.At(3), std::out_of_range);
  EXPECT_THROW(set.At(-1), std::out_of_range);

  // Through the untyped base the lookups reach the same records in place, not copies.
  const TableDataSet& untyped = set;
  EXPECT_EQ(untyped.Contains(2), &set.data[1]);
  EXPECT_EQ(&untyped.At(0), &set.data[0]);

  auto swords = set.Any([](const TItem& item) { return item.id == 1; });
  ASSERT_TRUE(swords);
  ASSERT_EQ(swords->count(), 2);
  EXPECT_EQ(swords->At(1).name, "Second sword");
  // Differs from the empty set above, where Any gives null even though its condition accepts
  // everything.
  auto none = set.Any([](const TItem&) { return false; });
  ASSERT_TRUE(none) << "a set with no match is empty, not none";
  EXPECT_EQ(none->count(), 0);
}

}  // namespace
