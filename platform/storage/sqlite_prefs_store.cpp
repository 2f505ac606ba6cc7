#include "platform/storage/sqlite_prefs_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>
#include <variant>

#include "platform/core/log.h"
#include "platform/storage/memory_prefs_store.h"

namespace fs = std::filesystem;

namespace {

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DbPtr = std::unique_ptr<sqlite3, DbCloser>;
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

using Value = std::variant<int, float, std::string>;

// Stored in the kind column; the variant's index.
enum Kind { kInt = 0, kFloat = 1, kString = 2 };

// Opening waits this long for another program's lock; a write later waits only a moment before the run
// goes on in memory, so a lock taken meanwhile stalls one write, not every frame's.
constexpr int kOpenWaitMs = 1000;
constexpr int kWriteWaitMs = 100;

// Leaves a shared prepared statement ready for its next use, whatever happened in this one.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

  sqlite3_stmt* get() const { return statement_; }

 private:
  sqlite3_stmt* statement_;
};

// A value of another type reads as the default, like a missing one.
template <class T>
T ValueOr(const std::optional<Value>& value, const T& def) {
  const T* found = value ? std::get_if<T>(&*value) : nullptr;
  return found ? *found : def;
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Why a file could not be used, and whether the file itself is to blame.
struct OpenFailure {
  std::string reason;
  bool fileAtFault = true;
};

// Only what SQLite found inside the file blames the file (not a database, damaged, a table of ours with
// other columns). Space, I/O, permissions, locks and memory are the environment's: such a file must
// survive untouched, to be read again once the fault has gone.
bool IsFileFault(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_ERROR: return true;
    default: return false;
  }
}

OpenFailure FailureOf(sqlite3* db, int code) { return {sqlite3_errmsg(db), IsFileFault(code)}; }

// Runs a statement that yields at most one row and returns its first column as text (empty without a row).
std::variant<std::string, OpenFailure> QueryText(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  StatementPtr statement(raw);
  if (code != SQLITE_OK) return FailureOf(db, code);
  code = sqlite3_step(statement.get());
  if (code == SQLITE_DONE) return std::string();
  if (code != SQLITE_ROW) return FailureOf(db, code);
  const unsigned char* text = sqlite3_column_text(statement.get(), 0);
  return std::string(text ? reinterpret_cast<const char*>(text) : "");
}

fs::path FreeAsideName(const fs::path& file) {
  for (int n = 1;; ++n) {
    fs::path candidate = file;
    candidate += ".corrupt-" + std::to_string(n);
    bool taken = false;
    for (const char* suffix : {"", "-wal", "-shm"}) {
      fs::path name = candidate;
      name += suffix;
      std::error_code ignored;
      if (fs::exists(fs::symlink_status(name, ignored))) taken = true;
    }
    if (!taken) return candidate;
  }
}

// Moves the file and its journal companions to "<file>.corrupt-<n>" so nothing is lost, and so a stale
// write-ahead log cannot be replayed into the fresh file.
std::optional<fs::path> MoveAside(const fs::path& file) {
  fs::path aside = FreeAsideName(file);
  for (const char* suffix : {"", "-wal", "-shm"}) {
    fs::path from = file;
    from += suffix;
    fs::path to = aside;
    to += suffix;
    std::error_code error;
    if (!fs::exists(fs::symlink_status(from, error))) continue;
    fs::rename(from, to, error);
    if (error) {
      Log::Error("Could not move preferences file " + from.string() + " aside to " + to.string() + ": " +
                 error.message());
      return std::nullopt;
    }
  }
  return aside;
}

// A path SQLite must not be pointed at: it would create a file behind a dangling link, and a folder is
// no file. Neither is ours to move.
std::optional<std::string> UnusablePath(const fs::path& file) {
  std::error_code error;
  const fs::file_status own = fs::symlink_status(file, error);
  if (!fs::exists(own)) return std::nullopt;
  const fs::file_status target = fs::status(file, error);
  if (fs::is_symlink(own) && !fs::exists(target)) return "it is a link to a file that does not exist";
  if (!fs::is_regular_file(target)) return "it is not a regular file";
  return std::nullopt;
}

// The URI of a file opened read-only, without locks or the write-ahead log when `immutable`.
std::string ReadOnlyUri(const fs::path& file, bool immutable) {
  std::string uri = "file:";
  for (char c : fs::absolute(file).string()) {
    if (c == '%' || c == '?' || c == '#') {
      static const char kHex[] = "0123456789abcdef";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
      uri += kHex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  return uri + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

// Copies every stored value into `into`; a missing table is an empty store.
std::optional<std::string> CopyValues(sqlite3* db, PrefsStore& into) {
  auto check = QueryText(db, "PRAGMA quick_check");
  if (auto* failure = std::get_if<OpenFailure>(&check)) return failure->reason;
  if (std::get<std::string>(check) != "ok") return "integrity check: " + std::get<std::string>(check);
  auto tables = QueryText(db, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs'");
  if (auto* failure = std::get_if<OpenFailure>(&tables)) return failure->reason;
  if (std::get<std::string>(tables) == "0") return std::nullopt;
  sqlite3_stmt* raw = nullptr;
  int code = sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &raw, nullptr);
  StatementPtr statement(raw);
  if (code != SQLITE_OK) return std::string(sqlite3_errmsg(db));
  while ((code = sqlite3_step(statement.get())) == SQLITE_ROW) {
    const unsigned char* keyText = sqlite3_column_text(statement.get(), 0);
    const std::string key(keyText ? reinterpret_cast<const char*>(keyText) : "",
                          sqlite3_column_bytes(statement.get(), 0));
    switch (sqlite3_column_int(statement.get(), 1)) {
      case kInt: into.SetInt(key, sqlite3_column_int(statement.get(), 2)); break;
      case kFloat: into.SetFloat(key, static_cast<float>(sqlite3_column_double(statement.get(), 2))); break;
      case kString: {
        const unsigned char* text = sqlite3_column_text(statement.get(), 2);
        into.SetString(key, std::string(text ? reinterpret_cast<const char*>(text) : "",
                                        sqlite3_column_bytes(statement.get(), 2)));
        break;
      }
      default: break;
    }
  }
  if (code != SQLITE_DONE) return std::string(sqlite3_errmsg(db));
  return std::nullopt;
}

// The file's values for a run that cannot write it: read-only, and when even the shared-memory index
// cannot be made (read-only folder, full disk), as an immutable file.
std::unique_ptr<PrefsStore> ReadWithoutWriting(const fs::path& file, const std::string& why) {
  std::string readFailure;
  for (bool immutable : {false, true}) {
    sqlite3* raw = nullptr;
    const std::string uri = ReadOnlyUri(file, immutable);
    const int code = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    DbPtr db(raw);
    if (code != SQLITE_OK) {
      readFailure = raw ? sqlite3_errmsg(raw) : sqlite3_errstr(code);
      continue;
    }
    auto values = std::make_unique<MemoryPrefsStore>(false);
    std::optional<std::string> failure = CopyValues(db.get(), *values);
    if (!failure) {
      Log::Error("Preferences file " + file.string() + " cannot be written (" + why +
                 "); its values are read, but changes will not be kept this run");
      return values;
    }
    readFailure = *failure;
  }
  Log::Error("Preferences file " + file.string() + " cannot be used (" + why + "; reading it: " + readFailure +
             "); it is left as it is and preferences are kept in memory for this run");
  return std::make_unique<MemoryPrefsStore>(false);
}

std::unique_ptr<PrefsStore> InMemory(const fs::path& file, const std::string& why) {
  Log::Error("Preferences file " + file.string() + " cannot be used (" + why +
             "); it is left as it is and preferences are kept in memory for this run");
  return std::make_unique<MemoryPrefsStore>(false);
}

}  // namespace

struct SqlitePrefsStore::Connection {
  DbPtr db;
  StatementPtr read, write, has, remove, removeAll;

  static std::variant<std::unique_ptr<Connection>, OpenFailure> Connect(const fs::path& file);

  std::optional<Value> Read(const fs::path& file, const std::string& key);
  int Write(const fs::path& file, const std::string& key, const Value& value);
  // Steps a statement that returns no rows: SQLITE_DONE, or the failure's code, logged unless another
  // program holds the lock (the store says that once itself).
  int Run(const fs::path& file, sqlite3_stmt* statement, const char* what);
};

std::variant<std::unique_ptr<SqlitePrefsStore::Connection>, OpenFailure> SqlitePrefsStore::Connection::Connect(
    const fs::path& file) {
  auto connection = std::make_unique<Connection>();
  // The preferences are the player's alone: a new file is made readable by its owner only, and SQLite
  // gives its -wal and -shm files the same mode. An existing file keeps the mode it has.
  const int created = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (created >= 0) close(created);
  sqlite3* raw = nullptr;
  int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  connection->db.reset(raw);
  sqlite3* db = raw;
  if (code != SQLITE_OK) return FailureOf(db, code);
  // SQLite falls back to reading a file it may not write; such a store would drop every change.
  if (sqlite3_db_readonly(db, "main") == 1) return OpenFailure{"the file is read-only", false};
  sqlite3_extended_result_codes(db, 1);
  sqlite3_busy_timeout(db, kOpenWaitMs);
  // SQLite deletes a write-ahead log it found when the connection closes, even one it could not use; keep
  // it until the file has proved usable.
  int keepLog = 1;
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);

  // Check before changing anything, so a file that is not ours is moved aside untouched.
  auto check = QueryText(db, "PRAGMA quick_check");
  if (auto* failure = std::get_if<OpenFailure>(&check)) return *failure;
  if (std::get<std::string>(check) != "ok") return OpenFailure{"integrity check: " + std::get<std::string>(check)};
  auto foreign = QueryText(db, "SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' AND name <> 'prefs'");
  if (auto* failure = std::get_if<OpenFailure>(&foreign)) return *failure;
  if (std::get<std::string>(foreign) != "0") return OpenFailure{"it holds tables of another program"};

  code = sqlite3_exec(
      db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value BLOB)",
      nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return FailureOf(db, code);
  // Preparing checks the columns of an existing table too.
  const std::pair<StatementPtr*, const char*> statements[] = {
      {&connection->read, "SELECT kind, value FROM prefs WHERE key = ?1"},
      {&connection->write, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
      {&connection->has, "SELECT 1 FROM prefs WHERE key = ?1"},
      {&connection->remove, "DELETE FROM prefs WHERE key = ?1"},
      {&connection->removeAll, "DELETE FROM prefs"},
  };
  for (const auto& [statement, sql] : statements) {
    sqlite3_stmt* prepared = nullptr;
    code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    statement->reset(prepared);
    if (code != SQLITE_OK) return FailureOf(db, code);
  }

  auto mode = QueryText(db, "PRAGMA journal_mode=WAL");
  if (auto* failure = std::get_if<OpenFailure>(&mode)) return *failure;
  if (std::get<std::string>(mode) != "wal") {
    Log::Warning("Preferences file " + file.string() + " runs in journal mode " + std::get<std::string>(mode) +
                 " instead of wal");
  }
  code = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return FailureOf(db, code);
  // A write also needs the write lock, which another program may hold, and the -wal and -shm files,
  // which a run under another account may have left unwritable. Both are found here, once, by taking
  // the lock, rather than at every write.
  code = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    if ((code & 0xff) == SQLITE_BUSY) return OpenFailure{"another program holds its lock", false};
    return OpenFailure{std::string("it cannot be written: ") + sqlite3_errmsg(db), false};
  }
  code = sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return FailureOf(db, code);
  sqlite3_busy_timeout(db, kWriteWaitMs);
  keepLog = 0;
  sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &keepLog);
  return connection;
}

std::optional<Value> SqlitePrefsStore::Connection::Read(const fs::path& file, const std::string& key) {
  StatementUse use(read.get());
  BindText(use.get(), 1, key);
  int code = sqlite3_step(use.get());
  if (code == SQLITE_DONE) return std::nullopt;
  if (code != SQLITE_ROW) {
    Log::Error("Could not read preferences file " + file.string() + ": " + sqlite3_errmsg(db.get()));
    return std::nullopt;
  }
  switch (sqlite3_column_int(use.get(), 0)) {
    case kInt: return Value(std::in_place_index<kInt>, sqlite3_column_int(use.get(), 1));
    case kFloat: return Value(std::in_place_index<kFloat>, static_cast<float>(sqlite3_column_double(use.get(), 1)));
    case kString: {
      const unsigned char* text = sqlite3_column_text(use.get(), 1);
      if (!text) return Value(std::string());
      return Value(std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(use.get(), 1)));
    }
    default: return std::nullopt;
  }
}

int SqlitePrefsStore::Connection::Write(const fs::path& file, const std::string& key, const Value& value) {
  StatementUse use(write.get());
  BindText(use.get(), 1, key);
  sqlite3_bind_int(use.get(), 2, static_cast<int>(value.index()));
  if (const int* number = std::get_if<int>(&value)) sqlite3_bind_int(use.get(), 3, *number);
  if (const float* real = std::get_if<float>(&value)) sqlite3_bind_double(use.get(), 3, *real);
  if (const std::string* text = std::get_if<std::string>(&value)) BindText(use.get(), 3, *text);
  return Run(file, use.get(), "save a preference to");
}

int SqlitePrefsStore::Connection::Run(const fs::path& file, sqlite3_stmt* statement, const char* what) {
  const int code = sqlite3_step(statement);
  if (code == SQLITE_DONE) return code;
  if ((code & 0xff) != SQLITE_BUSY) {
    Log::Error(std::string("Could not ") + what + " preferences file " + file.string() + ": " +
               sqlite3_errmsg(db.get()));
  }
  // A failed commit may leave its transaction open; the next change must start from what is on disk.
  if (!sqlite3_get_autocommit(db.get())) sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  return code;
}

bool SqlitePrefsStore::Kept(int code, const std::function<void(PrefsStore&)>& change) {
  if (code == SQLITE_DONE) return true;
  if ((code & 0xff) != SQLITE_BUSY) return false;
  Log::Error("Preferences file " + file_.string() +
             " is locked by another program; changes are kept in memory for the rest of this run");
  inMemory_ = std::make_unique<MemoryPrefsStore>(false);
  if (std::optional<std::string> failure = CopyValues(connection_->db.get(), *inMemory_)) {
    Log::Error("Could not read preferences file " + file_.string() + ": " + *failure);
  }
  change(*inMemory_);
  return false;
}

std::unique_ptr<PrefsStore> SqlitePrefsStore::Open(const fs::path& file) {
  std::error_code error;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), error);
  if (error) return InMemory(file, "its folder cannot be created: " + error.message());
  if (std::optional<std::string> unusable = UnusablePath(file)) return InMemory(file, *unusable);

  auto connected = Connection::Connect(file);
  if (auto* connection = std::get_if<std::unique_ptr<Connection>>(&connected)) {
    return std::unique_ptr<PrefsStore>(new SqlitePrefsStore(file, std::move(*connection)));
  }
  OpenFailure failure = std::get<OpenFailure>(connected);
  if (!failure.fileAtFault) return ReadWithoutWriting(file, failure.reason);
  std::optional<fs::path> aside = MoveAside(file);
  if (!aside) return InMemory(file, failure.reason);
  Log::Error("Preferences file " + file.string() + " is unusable (" + failure.reason + "); moved it aside to " +
             aside->string() + " and starting with empty preferences");

  connected = Connection::Connect(file);
  if (auto* connection = std::get_if<std::unique_ptr<Connection>>(&connected)) {
    return std::unique_ptr<PrefsStore>(new SqlitePrefsStore(file, std::move(*connection)));
  }
  return InMemory(file, "a fresh file cannot be created: " + std::get<OpenFailure>(connected).reason);
}

fs::path SqlitePrefsStore::DefaultPath() {
  // Relative values are invalid by the XDG rules and ignored.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && fs::path(dataHome).is_absolute()) return fs::path(dataHome) / "shiftstack" / "prefs.db";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : ".";
  }
  return fs::path(home) / ".local" / "share" / "shiftstack" / "prefs.db";
}

SqlitePrefsStore::SqlitePrefsStore(fs::path file, std::unique_ptr<Connection> connection)
    : file_(std::move(file)), connection_(std::move(connection)) {}

// Statements are finalised before the database closes (member order), which lets SQLite checkpoint and
// remove the write-ahead log.
SqlitePrefsStore::~SqlitePrefsStore() = default;

int SqlitePrefsStore::GetInt(const std::string& key, int def) {
  if (inMemory_) return inMemory_->GetInt(key, def);
  return ValueOr(connection_->Read(file_, key), def);
}
float SqlitePrefsStore::GetFloat(const std::string& key, float def) {
  if (inMemory_) return inMemory_->GetFloat(key, def);
  return ValueOr(connection_->Read(file_, key), def);
}
std::string SqlitePrefsStore::GetString(const std::string& key, const std::string& def) {
  if (inMemory_) return inMemory_->GetString(key, def);
  return ValueOr(connection_->Read(file_, key), def);
}

bool SqlitePrefsStore::SetInt(const std::string& key, int value) {
  if (inMemory_) return inMemory_->SetInt(key, value);
  return Kept(connection_->Write(file_, key, Value(value)), [&](PrefsStore& store) { store.SetInt(key, value); });
}
bool SqlitePrefsStore::SetFloat(const std::string& key, float value) {
  if (inMemory_) return inMemory_->SetFloat(key, value);
  return Kept(connection_->Write(file_, key, Value(value)), [&](PrefsStore& store) { store.SetFloat(key, value); });
}
bool SqlitePrefsStore::SetString(const std::string& key, const std::string& value) {
  if (inMemory_) return inMemory_->SetString(key, value);
  return Kept(connection_->Write(file_, key, Value(value)), [&](PrefsStore& store) { store.SetString(key, value); });
}

bool SqlitePrefsStore::HasKey(const std::string& key) {
  if (inMemory_) return inMemory_->HasKey(key);
  StatementUse use(connection_->has.get());
  BindText(use.get(), 1, key);
  int code = sqlite3_step(use.get());
  if (code != SQLITE_ROW && code != SQLITE_DONE) {
    Log::Error("Could not read preferences file " + file_.string() + ": " + sqlite3_errmsg(connection_->db.get()));
  }
  return code == SQLITE_ROW;
}

bool SqlitePrefsStore::DeleteKey(const std::string& key) {
  if (inMemory_) return inMemory_->DeleteKey(key);
  StatementUse use(connection_->remove.get());
  BindText(use.get(), 1, key);
  return Kept(connection_->Run(file_, use.get(), "delete a preference from"),
              [&](PrefsStore& store) { store.DeleteKey(key); });
}

bool SqlitePrefsStore::DeleteAll() {
  if (inMemory_) return inMemory_->DeleteAll();
  StatementUse use(connection_->removeAll.get());
  return Kept(connection_->Run(file_, use.get(), "clear"), [](PrefsStore& store) { store.DeleteAll(); });
}
