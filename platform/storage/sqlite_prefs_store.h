#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/storage/prefs_store.h"

// Preferences in one SQLite file (WAL journal, full sync): every write is on disk when the call returns.
class SqlitePrefsStore : public PrefsStore {
 public:
  // Opens or creates the file and its folders; never fails. Only a file that is not a preferences
  // database (not SQLite, failing its check, or holding other tables) is moved aside to
  // "<file>.corrupt-<n>" (with its -wal/-shm companions) and replaced by a fresh one. When the fault is
  // the environment's (full disk, I/O error, permissions, read-only file or folder, a folder or dangling
  // link at the path) the file is left as it is and the run keeps its preferences in memory, starting
  // from the file's values when they can still be read; one error line says so. So it is when another
  // program holds the file's lock (after a wait of a second) or its -wal and -shm files cannot be
  // written. A new file is made readable by its owner only.
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file);

  // $XDG_DATA_HOME/shiftstack/prefs.db, else $HOME/.local/share/shiftstack/prefs.db.
  static std::filesystem::path DefaultPath();

  ~SqlitePrefsStore() override;
  SqlitePrefsStore(const SqlitePrefsStore&) = delete;
  SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

  int GetInt(const std::string& key, int def = 0) override;
  float GetFloat(const std::string& key, float def = 0) override;
  std::string GetString(const std::string& key, const std::string& def = "") override;

  bool SetInt(const std::string& key, int value) override;
  bool SetFloat(const std::string& key, float value) override;
  bool SetString(const std::string& key, const std::string& value) override;

  bool HasKey(const std::string& key) override;
  bool DeleteKey(const std::string& key) override;
  bool DeleteAll() override;

 private:
  struct Connection;

  SqlitePrefsStore(std::filesystem::path file, std::unique_ptr<Connection> connection);
  // Whether a change's SQLite code says it was kept. When another program holds the lock, the run goes
  // on in memory from here, starting from the file's values with `change` made: said once, and no later
  // change waits for the lock again.
  bool Kept(int code, const std::function<void(PrefsStore&)>& change);

  std::filesystem::path file_;
  std::unique_ptr<Connection> connection_;
  std::unique_ptr<PrefsStore> inMemory_;
};
