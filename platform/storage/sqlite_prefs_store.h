#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/storage/prefs_store.h"

// Preferences in one SQLite file (WAL journal, full sync): every write is on disk when the call returns.
class SqlitePrefsStore : public PrefsStore {
 public:
  // Opens or creates the file and its folders. A file that cannot be used is logged, moved aside to
  // "<file>.corrupt-<n>" (with its -wal/-shm companions) and replaced by a fresh one; when even that
  // fails the preferences live in memory for this run. Never fails.
  static std::unique_ptr<PrefsStore> Open(const std::filesystem::path& file);

  // $XDG_DATA_HOME/shiftstack/prefs.db, else $HOME/.local/share/shiftstack/prefs.db.
  static std::filesystem::path DefaultPath();

  ~SqlitePrefsStore() override;
  SqlitePrefsStore(const SqlitePrefsStore&) = delete;
  SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

  int GetInt(const std::string& key, int def = 0) override;
  float GetFloat(const std::string& key, float def = 0) override;
  std::string GetString(const std::string& key, const std::string& def = "") override;

  void SetInt(const std::string& key, int value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetString(const std::string& key, const std::string& value) override;

  bool HasKey(const std::string& key) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;

 private:
  struct Connection;

  SqlitePrefsStore(std::filesystem::path file, std::unique_ptr<Connection> connection);

  std::filesystem::path file_;
  std::unique_ptr<Connection> connection_;
};
