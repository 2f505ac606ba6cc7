/*
 * Tests two preference stores, one in memory and one on SQLite, first with shared behaviour cases
 * and then, for SQLite alone, with what happens to the file on disk. A disk test typically
 * prepares or harms the file, opens a store on it and compares values, return codes, log lines or
 * bytes; it then opens the file again to see what lasted. Closing a store folds its write-ahead
 * log into the file, so bytes are compared after that. A FaultVfs has to be made before the stores
 * it is to watch and must outlive them.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <iostream>

#include "platform/core/log.h"
#include "platform/storage/memory_prefs_store.h"
#include "platform/storage/sqlite_prefs_store.h"
#include "tests/kit/scoped_env.h"
#include "tests/kit/temp_dir.h"
#include "tests/platform/storage/fault_vfs.h"

namespace fs = std::filesystem;

namespace {

struct StoreKind {
  const char* name;
  std::function<std::unique_ptr<PrefsStore>(const fs::path& folder)> open;
};

const StoreKind kStoreKinds[] = {
    {"Memory", [](const fs::path&) { return std::make_unique<MemoryPrefsStore>(); }},
    {"Sqlite", [](const fs::path& folder) { return SqlitePrefsStore::Open(folder / "prefs.db"); }},
};

// GoogleTest finds this by argument lookup and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

class PrefsStoreBehaviour : public testing::TestWithParam<StoreKind> {
 protected:
  TempDir dir;
  // Declared after dir, so the store closes before the folder object goes.
  std::unique_ptr<PrefsStore> store = GetParam().open(dir.path());
};

TEST_P(PrefsStoreBehaviour, TypedValuesReadBackUnderAnyKey) {
  // Keys are outside input: quotes and SQL-looking text must be plain keys.
  const std::string keys[] = {"BestScore8x8", "it's", "say \"hi\"", "x'); DROP TABLE prefs; --", "ключ", ""};
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    store->SetInt(key, INT_MIN);
    EXPECT_EQ(store->GetInt(key), INT_MIN);
    store->SetFloat(key, 0.1f);
    EXPECT_EQ(store->GetFloat(key), 0.1f);
    // The length is given because the text holds a zero byte: 10 bytes up to the space and 3 for
    // each of the two characters make 16. Without it the string would end after 7 bytes.
    store->SetString(key, std::string("a\"b'c\\d\0e 世界", 16));
    EXPECT_EQ(store->GetString(key), std::string("a\"b'c\\d\0e 世界", 16));
  }
  // Each key is its own entry: nothing was stripped, merged or dropped.
  for (int i = 0; i < static_cast<int>(std::size(keys)); ++i) store->SetInt(keys[i], i);
  // Read back in a second pass, once all keys are written: if two keys shared an entry, the
  // earlier would show the later one's number, and a lost key would show -1.
  for (int i = 0; i < static_cast<int>(std::size(keys)); ++i) EXPECT_EQ(store->GetInt(keys[i], -1), i) << keys[i];
  store->SetInt("max", INT_MAX);
  EXPECT_EQ(store->GetInt("max"), INT_MAX);
}

TEST_P(PrefsStoreBehaviour, ReadingAnotherTypeGivesTheDefault) {
  store->SetInt("int", 5);
  store->SetFloat("float", 2.5f);
  store->SetString("string", "7");
  EXPECT_EQ(store->GetFloat("int", 1.5f), 1.5f);
  EXPECT_EQ(store->GetString("int", "none"), "none");
  EXPECT_EQ(store->GetInt("float", -1), -1);
  EXPECT_EQ(store->GetString("float"), "");
  EXPECT_EQ(store->GetInt("string", -1), -1);
  EXPECT_EQ(store->GetFloat("string", 3), 3);
  EXPECT_EQ(store->GetInt("missing", 9), 9);

  // Writing another type replaces the value and its type.
  store->SetString("int", "now text");
  EXPECT_EQ(store->GetInt("int", -1), -1);
  EXPECT_EQ(store->GetString("int"), "now text");
}

TEST_P(PrefsStoreBehaviour, HasDeleteAndDeleteAll) {
  EXPECT_FALSE(store->HasKey("a"));
  store->SetInt("a", 1);
  // An empty string is a stored value, not an absent one.
  store->SetString("b", "");
  EXPECT_TRUE(store->HasKey("a"));
  EXPECT_TRUE(store->HasKey("b"));

  store->DeleteKey("a");
  store->DeleteKey("never set");
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("a", 4), 4);
  EXPECT_TRUE(store->HasKey("b"));

  store->SetFloat("c", 1);
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_FALSE(store->HasKey("c"));
  store->SetInt("a", 2);
  EXPECT_EQ(store->GetInt("a"), 2);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, PrefsStoreBehaviour, testing::ValuesIn(kStoreKinds),
                         [](const testing::TestParamInfo<StoreKind>& entry) { return entry.param.name; });

// Every file below a path (or the file itself, under ""), with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& path) {
  auto read = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  std::map<std::string, std::string> files;
  // A missing path or a dangling link gives an empty map, as these status checks follow links.
  if (fs::is_regular_file(path)) files[""] = read(path);
  if (fs::is_directory(path)) {
    for (const auto& entry : fs::recursive_directory_iterator(path)) {
      // Relative names let one tree be compared with itself after it has been moved.
      if (entry.is_regular_file()) files[fs::relative(entry.path(), path).string()] = read(entry.path());
    }
  }
  return files;
}

void WriteFile(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Opening creates the file if it is missing. The exec check is an EXPECT so that the connection is
// still closed when the SQL fails.
void RunSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

fs::path WithSuffix(fs::path path, const std::string& suffix) { return path += suffix; }

class SqlitePrefsFile : public testing::Test {
 protected:
  TempDir dir;
  // Neither folder exists at first, so Open has to make them unless the test does.
  fs::path file = dir.path() / "deep" / "folder" / "prefs.db";
};

TEST_F(SqlitePrefsFile, ValuesSurviveClosingAndReopening) {
  {
    auto store = SqlitePrefsStore::Open(file);
    store->SetInt("BestScore8x8", 1234);
    store->SetFloat("IsSoundSave", 0);
    store->SetString("gamedata", "{\"DeckValue\":\"中文\"}");
    store->SetInt("deleted", 1);
    store->DeleteKey("deleted");
  }
  ASSERT_TRUE(fs::is_regular_file(file));
  EXPECT_FALSE(fs::exists(WithSuffix(file, "-wal")));  // checkpointed and removed on close
  auto store = SqlitePrefsStore::Open(file);
  EXPECT_EQ(store->GetInt("BestScore8x8"), 1234);
  // Read with default 1, so that 0 proves the stored value and not a missing key.
  EXPECT_EQ(store->GetFloat("IsSoundSave", 1), 0);
  EXPECT_EQ(store->GetString("gamedata"), "{\"DeckValue\":\"中文\"}");
  EXPECT_FALSE(store->HasKey("deleted"));
}

TEST_F(SqlitePrefsFile, EachWriteIsCommittedToTheWriteAheadLog) {
  auto store = SqlitePrefsStore::Open(file);
  store->SetInt("game_total", 3);

  // A second connection sees the value while the store is still open.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  std::string mode;
  int value = 0;
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr), SQLITE_OK);
  // The text belongs to the statement and is gone after finalize, so it is copied into the string
  // first.
  if (sqlite3_step(statement) == SQLITE_ROW) mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
  sqlite3_finalize(statement);
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'game_total'", -1, &statement, nullptr),
            SQLITE_OK);
  if (sqlite3_step(statement) == SQLITE_ROW) value = sqlite3_column_int(statement, 0);
  sqlite3_finalize(statement);
  sqlite3_close(db);
  EXPECT_EQ(mode, "wal");
  EXPECT_EQ(value, 3);
}

// Runs `body` as an unprivileged user: permissions do not bind root, who runs the tests in some places.
// The folder is handed to that user first; failures in the child process fail the test.
void AsPlayer(const fs::path& folder, const std::function<void()>& body) {
  if (geteuid() != 0) return body();
  constexpr uid_t kNobody = 65534;
  // lchown changes a link itself and not its target. The iterator does not list the folder it
  // starts from, hence the separate chown below.
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    ASSERT_EQ(lchown(entry.path().c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
  // Output still buffered at the fork would be copied into the child and printed twice.
  std::cout.flush();
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  // A folder on a path closed to other accounts (a system root kept private, as a build jail may be)
  // cannot be reached by the player: the check cannot run there, which is said rather than failed.
  constexpr int kUnreachable = 77;
  if (child == 0) {
    // The group goes first: once the user is no longer root, setgid is refused.
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
    if (access(folder.c_str(), W_OK | X_OK) != 0) _exit(kUnreachable);
    body();
    std::cout.flush();
    // _exit skips destructors, so the child does not tear down the fixture the parent still uses;
    // it also skips flushing, which is why that comes first. GoogleTest's failure record stays in
    // the child, so the exit code carries it over.
    _exit(testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  if (WIFEXITED(status) && WEXITSTATUS(status) == kUnreachable) {
    GTEST_SKIP() << "the unprivileged account cannot reach " << folder << ": a parent folder is closed to it";
  }
  // A child killed by a signal has no exit code, and WIFEXITED makes that a failure as well.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the unprivileged run failed (status " << status << ")";
}

// A good preferences file with a best score, a switch and a saved record in it, spread over many pages.
void Seed(const fs::path& file) {
  auto store = SqlitePrefsStore::Open(file);
  ASSERT_TRUE(store->SetInt("BestScore8x8", 1234));
  ASSERT_TRUE(store->SetFloat("IsSoundSave", 0));
  // 200 values of 100 bytes make 20000 bytes, at least five pages of 4096, so cutting the file in
  // half loses real content.
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(store->SetString("filler" + std::to_string(i), std::string(100, 'x')));
}

// A writer that ends without closing its store, as a killed run does: its -wal and -shm files stay.
void LeaveJournalBehind(const fs::path& file) {
  std::cout.flush();
  const pid_t writer = fork();
  if (writer == 0) {
    auto store = SqlitePrefsStore::Open(file);
    // _exit leaves the store's destructor unrun, so the log is not folded back and removed.
    _exit(store->SetInt("Tutorial", 1) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_TRUE(fs::exists(WithSuffix(file, "-wal")) && fs::exists(WithSuffix(file, "-shm")));
}

enum class Outcome {
  Used,        // the file is taken as it is
  MovedAside,  // the file is not a preferences database: it is kept aside and a fresh one is used
  KeptRead,    // the environment is at fault: the file stays, its values are read, changes are not kept
  KeptUnread,  // the same, but the file cannot even be read
};

struct StorageFault {
  const char* name;
  bool seeded;
  Outcome outcome;
  std::function<void(const fs::path& file, FaultVfs& vfs)> make;
  // Undoes what bars reading or writing, after the store is closed, so the file can be compared
  // and reopened; cases with nothing to undo keep the empty default.
  std::function<void(const fs::path& file, FaultVfs& vfs)> restore = [](const fs::path&, FaultVfs&) {};
};

void Chmod(const fs::path& path, fs::perms perms) { fs::permissions(path, perms, fs::perm_options::replace); }

// Damage to the file's own content ends in MovedAside, trouble with permissions, links or the disk
// in KeptRead or KeptUnread. The truncated file is cut at half its size plus 100 bytes, so of
// 40960 bytes 20580 stay: five pages of 4096 and a fragment.
const StorageFault kStorageFaults[] = {
    {"ZeroLength", false, Outcome::Used, [](const fs::path& file, FaultVfs&) { WriteFile(file, ""); }},
    {"RandomBytes", false, Outcome::MovedAside,
     [](const fs::path& file, FaultVfs&) { WriteFile(file, std::string("\x13\x37garbage\0bytes", 14)); }},
    {"TruncatedHeader", false, Outcome::MovedAside,
     [](const fs::path& file, FaultVfs&) { WriteFile(file, "SQLite format 3"); }},
    {"TruncatedFile", true, Outcome::MovedAside,
     [](const fs::path& file, FaultVfs&) { fs::resize_file(file, fs::file_size(file) / 2 + 100); }},
    {"AnotherProgramsTables", false, Outcome::MovedAside,
     [](const fs::path& file, FaultVfs&) { RunSql(file, "CREATE TABLE scores (name TEXT, points INT)"); }},
    {"WrongColumns", false, Outcome::MovedAside,
     [](const fs::path& file, FaultVfs&) { RunSql(file, "CREATE TABLE prefs (key TEXT, value TEXT)"); }},
    {"ReadOnlyFile", true, Outcome::KeptRead,
     [](const fs::path& file, FaultVfs&) { Chmod(file, fs::perms::owner_read | fs::perms::group_read); },
     [](const fs::path& file, FaultVfs&) { Chmod(file, fs::perms::owner_read | fs::perms::owner_write); }},
    {"ReadOnlyFolder", true, Outcome::KeptRead,
     [](const fs::path& file, FaultVfs&) { Chmod(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec); },
     [](const fs::path& file, FaultVfs&) { Chmod(file.parent_path(), fs::perms::owner_all); }},
    {"ModeZero", true, Outcome::KeptUnread, [](const fs::path& file, FaultVfs&) { Chmod(file, fs::perms::none); },
     [](const fs::path& file, FaultVfs&) { Chmod(file, fs::perms::owner_read | fs::perms::owner_write); }},
    {"FolderAtThePath", false, Outcome::KeptUnread,
     [](const fs::path& file, FaultVfs&) {
       fs::create_directory(file);
       WriteFile(file / "inside.txt", "kept");
     }},
    {"DanglingLink", false, Outcome::KeptUnread,
     [](const fs::path& file, FaultVfs&) { fs::create_symlink(file.parent_path() / "gone" / "prefs.db", file); }},
    // A run under another account left its write-ahead log behind, which this account may not write.
    {"UnwritableWalAndShm", true, Outcome::KeptRead,
     [](const fs::path& file, FaultVfs&) {
       LeaveJournalBehind(file);
       for (const char* suffix : {"-wal", "-shm"}) Chmod(WithSuffix(file, suffix), fs::perms::owner_read);
     },
     [](const fs::path& file, FaultVfs&) {
       for (const char* suffix : {"-wal", "-shm"}) {
         Chmod(WithSuffix(file, suffix), fs::perms::owner_read | fs::perms::owner_write);
       }
     }},
    {"FullDisk", true, Outcome::KeptRead,
     [](const fs::path&, FaultVfs& vfs) {
       // All three are armed without a call number, so they fail from the first call on; reads
       // have no fault and still give the seeded values.
       vfs.Fail(FaultVfs::Operation::Write, SQLITE_FULL);
       vfs.Fail(FaultVfs::Operation::Sync, SQLITE_FULL);
       vfs.Fail(FaultVfs::Operation::ShmMap, SQLITE_IOERR_SHMSIZE);
     },
     [](const fs::path&, FaultVfs& vfs) { vfs.Clear(); }},
};

void PrintTo(const StorageFault& fault, std::ostream* out) { *out << fault.name; }

class SqlitePrefsStorageFault : public SqlitePrefsFile, public testing::WithParamInterface<StorageFault> {};

// A line counts once however often it holds the fragment, and levels other than Error are passed
// over.
int ErrorsNaming(const CapturedLog& log, const std::string& fragment) {
  int count = 0;
  for (const LogLine& line : log.Lines()) {
    if (line.level == LogLevel::Error && line.text.find(fragment) != std::string::npos) ++count;
  }
  return count;
}

TEST_P(SqlitePrefsStorageFault, OnlyTheFilesOwnFaultMovesItAside) {
  const StorageFault& fault = GetParam();
  AsPlayer(dir.path(), [&] {
    // Made before any store and destroyed after them; unarmed, it just passes calls on.
    FaultVfs vfs;
    fs::create_directories(file.parent_path());
    if (fault.seeded) {
      Seed(file);
      // An ASSERT inside Seed returns from Seed alone, so its failure has to be picked up here.
      ASSERT_FALSE(HasFatalFailure());
    }
    // Kept files are compared with what they held before the fault (a mode-000 file cannot be read).
    const auto seededBytes = Snapshot(file);
    fault.make(file, vfs);
    const auto madeBytes = Snapshot(file);
    const bool kept = fault.outcome == Outcome::KeptRead || fault.outcome == Outcome::KeptUnread;

    // Starts after seeding and damage, so it holds just what opening and using the store logs.
    CapturedLog log;
    {
      auto store = SqlitePrefsStore::Open(file);
      // The seeded score shows in KeptRead alone. TruncatedFile is seeded too, but a fresh file
      // takes its place and the default 0 comes back.
      const int expectedScore = fault.outcome == Outcome::KeptRead ? 1234 : 0;
      EXPECT_EQ(store->GetInt("BestScore8x8", 0), expectedScore);
      // The default is the opposite of the stored 0, so the two cannot be confused.
      EXPECT_EQ(store->GetFloat("IsSoundSave", 1), fault.outcome == Outcome::KeptRead ? 0 : 1);
      EXPECT_EQ(store->SetInt("BestScore8x8", 42), !kept) << "a change is acknowledged only when it is kept";
      EXPECT_EQ(store->GetInt("BestScore8x8"), 42) << "the run goes on with its own changes";
    }
    const fs::path aside = WithSuffix(file, ".corrupt-1");
    switch (fault.outcome) {
      case Outcome::Used:
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_FALSE(fs::exists(aside));
        break;
      case Outcome::MovedAside:
        EXPECT_TRUE(Snapshot(aside) == madeBytes) << "moved aside unchanged";
        EXPECT_EQ(ErrorsNaming(log, aside.string()), 1);
        break;
      case Outcome::KeptRead:
      case Outcome::KeptUnread:
        EXPECT_EQ(ErrorsNaming(log, file.string()), 1);
        EXPECT_EQ(log.Lines().size(), 1u);
        // symlink_status looks at the entry itself, so a dangling link that had been moved here
        // would also be noticed.
        EXPECT_FALSE(fs::exists(fs::symlink_status(aside)));
        break;
    }
    // Needed before the snapshot: a file with no permissions cannot be read, and with the faults
    // still armed the second opening would meet the same trouble as the first.
    fault.restore(file, vfs);
    if (kept) {
      // Nothing was written to the file, and the next launch finds what it held.
      EXPECT_TRUE(Snapshot(file) == (fault.seeded ? seededBytes : madeBytes)) << "left untouched";
      if (fault.seeded) {
        // The old 1234 and not 42: the change made in memory is dropped when the store closes.
        EXPECT_EQ(SqlitePrefsStore::Open(file)->GetInt("BestScore8x8"), 1234);
      }
    } else {
      EXPECT_EQ(SqlitePrefsStore::Open(file)->GetInt("BestScore8x8"), 42);
    }
  });
}

INSTANTIATE_TEST_SUITE_P(Kinds, SqlitePrefsStorageFault, testing::ValuesIn(kStorageFaults),
                         [](const testing::TestParamInfo<StorageFault>& entry) { return entry.param.name; });

TEST_F(SqlitePrefsFile, ADanglingLinkIsLeftAndNothingIsCreatedBehindIt) {
  fs::create_directories(file.parent_path());
  // The target's folder exists, so creating a file through the link would be possible, unlike in
  // the DanglingLink case, where the folder is missing too.
  const fs::path target = file.parent_path() / "elsewhere.db";
  fs::create_symlink(target, file);
  CapturedLog log;
  SqlitePrefsStore::Open(file)->SetInt("Tutorial", 1);
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
  EXPECT_EQ(fs::read_symlink(file), target);
  EXPECT_FALSE(fs::exists(target));
}

TEST_F(SqlitePrefsFile, MovesAsideToAFreeNameWithTheJournalCompanions) {
  fs::create_directories(file.parent_path());
  WriteFile(WithSuffix(file, ".corrupt-1"), "earlier");
  WriteFile(file, "not a database at all, just some text");
  WriteFile(WithSuffix(file, "-wal"), "stale log");

  SqlitePrefsStore::Open(file)->SetString("k", "v");

  EXPECT_EQ(Snapshot(WithSuffix(file, ".corrupt-1")), (std::map<std::string, std::string>{{"", "earlier"}}));
  EXPECT_EQ(Snapshot(WithSuffix(file, ".corrupt-2")),
            (std::map<std::string, std::string>{{"", "not a database at all, just some text"}}));
  // The log follows under the new base name, so it still matches its database by SQLite's naming.
  EXPECT_EQ(Snapshot(WithSuffix(file, ".corrupt-2-wal")), (std::map<std::string, std::string>{{"", "stale log"}}));
  EXPECT_EQ(SqlitePrefsStore::Open(file)->GetString("k"), "v");
}

TEST_F(SqlitePrefsFile, FallsBackToMemoryWhenNoFileCanBeMade) {
  // A plain file where the folder should be.
  WriteFile(dir.path() / "deep", "in the way");
  CapturedLog log;
  auto store = SqlitePrefsStore::Open(file);
  ASSERT_NE(store, nullptr);
  // False tells the caller that the value will not last, though it reads back in this run.
  EXPECT_FALSE(store->SetInt("Tutorial", 1));
  EXPECT_EQ(store->GetInt("Tutorial"), 1);
  EXPECT_EQ(log.Count(file.string()), 1);
  EXPECT_EQ(Snapshot(dir.path() / "deep"), (std::map<std::string, std::string>{{"", "in the way"}}));
}

TEST_F(SqlitePrefsFile, AFileLockedByAnotherConnectionIsLeftInPlace) {
  SqlitePrefsStore::Open(file)->SetInt("BestScore10x10", 77);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // With a write-ahead log, BEGIN EXCLUSIVE alone still lets others read; the exclusive locking
  // mode shuts out readers as well.
  ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
            SQLITE_OK);

  CapturedLog log;
  auto store = SqlitePrefsStore::Open(file);
  EXPECT_FALSE(store->SetInt("BestScore10x10", 1));
  EXPECT_EQ(store->GetInt("BestScore10x10"), 1);
  EXPECT_EQ(log.Count(file.string()), 1);
  EXPECT_FALSE(fs::exists(WithSuffix(file, ".corrupt-1")));

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The lock is already free here, so the 77 below shows that closing does not write the in-memory
  // 1 to the file late.
  store.reset();
  EXPECT_EQ(SqlitePrefsStore::Open(file)->GetInt("BestScore10x10"), 77);
}

// Another program holding the write lock from before the start costs one wait at open, said once; the
// run then reads the file's values and keeps its changes in memory without waiting at every write.
TEST_F(SqlitePrefsFile, AWriteLockHeldFromTheStartIsWaitedForOnceAtOpen) {
  SqlitePrefsStore::Open(file)->SetInt("BestScore10x10", 77);
  FaultVfs vfs;
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  // Takes the write lock but leaves readers free, so the store can still read 77.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  CapturedLog log;
  {
    auto store = SqlitePrefsStore::Open(file);
    EXPECT_EQ(store->GetInt("BestScore10x10"), 77);
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(store->SetInt("BestScore10x10", i));
    EXPECT_EQ(store->GetInt("BestScore10x10"), 19);
  }
  EXPECT_EQ(log.Count("another program holds its lock"), 1);
  EXPECT_EQ(log.Lines().size(), 1u);
  // 1100000 microseconds are one second and a tenth of slack, shared by the opening and 20 writes;
  // a second wait of that length would exceed it.
  EXPECT_LE(vfs.sleptMicroseconds(), 1100000) << "one wait of a second at most";
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(SqlitePrefsStore::Open(file)->GetInt("BestScore10x10"), 77);
}

// A lock another program takes later costs the one write that meets it a moment's wait; from then on the
// run keeps its preferences in memory.
TEST_F(SqlitePrefsFile, AWriteLockTakenDuringTheRunSendsItToMemoryOnce) {
  FaultVfs vfs;
  auto store = SqlitePrefsStore::Open(file);
  ASSERT_TRUE(store->SetInt("BestScore8x8", 5));
  ASSERT_TRUE(store->SetString("SavedGame", "{}"));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  CapturedLog log;
  // Opening may have slept too, so the difference is taken from here.
  const long long sleptBefore = vfs.sleptMicroseconds();
  EXPECT_FALSE(store->SetInt("BestScore8x8", 6));
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(store->SetInt("game_total", i));
  EXPECT_FALSE(store->DeleteKey("SavedGame"));
  // 0.15 s covers 22 changes: one write, 20 more and a delete. Even 10 ms for each would come to
  // 0.22 s.
  EXPECT_LE(vfs.sleptMicroseconds() - sleptBefore, 150000) << "one short wait";
  EXPECT_EQ(log.Count("is locked by another program"), 1);
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(store->GetInt("BestScore8x8"), 6);
  EXPECT_EQ(store->GetInt("game_total"), 19);
  EXPECT_FALSE(store->HasKey("SavedGame"));

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store.reset();
  auto reopened = SqlitePrefsStore::Open(file);
  // Both come from the file: the 6 and the deletion lived in memory alone.
  EXPECT_EQ(reopened->GetInt("BestScore8x8"), 5);
  EXPECT_TRUE(reopened->HasKey("SavedGame"));
}

TEST_F(SqlitePrefsFile, ANewFileAndItsJournalAreTheOwnersAlone) {
  auto store = SqlitePrefsStore::Open(file);
  ASSERT_TRUE(store->SetInt("BestScore8x8", 1));
  // The store stays open during the loop, since the last close removes -wal and -shm. The empty
  // suffix is the database itself.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    SCOPED_TRACE(suffix);
    const fs::perms perms = fs::status(WithSuffix(file, suffix)).permissions() & fs::perms::all;
    EXPECT_EQ(perms, fs::perms::owner_read | fs::perms::owner_write);
  }
  // A file made earlier keeps the mode its owner gave it.
  store.reset();
  // Group read is added so that a mode reset to owner-only would show.
  Chmod(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  SqlitePrefsStore::Open(file)->SetInt("BestScore8x8", 2);
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(SqlitePrefsDefaultPath, FollowsTheXdgDataHome) {
  struct Case {
    // nullopt leaves the variable unset, which is a separate case from setting it to empty text.
    std::optional<std::string> dataHome;
    std::string expected;
  };
  // An absolute path is used as the base; unset, empty and relative values all lead to
  // .local/share under HOME.
  const Case cases[] = {
      {"/data/xdg", "/data/xdg/shiftstack/prefs.db"},
      {std::nullopt, "/home/player/.local/share/shiftstack/prefs.db"},
      {"", "/home/player/.local/share/shiftstack/prefs.db"},
      {"relative/ignored", "/home/player/.local/share/shiftstack/prefs.db"},
  };
  ScopedEnv home("HOME", "/home/player");
  for (const Case& test : cases) {
    SCOPED_TRACE(test.dataHome.value_or("(unset)"));
    // Lives for one round, so no case sees the value of the one before; DefaultPath has to read
    // the environment at each call for this to work.
    ScopedEnv dataHome("XDG_DATA_HOME", test.dataHome);
    EXPECT_EQ(SqlitePrefsStore::DefaultPath(), fs::path(test.expected));
  }
}

}  // namespace
