#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>

#include "platform/storage/prefs_store.h"
#include "platform/web/page_storage.h"

// Preferences in the page's storage: all of them as one JSON item, read once at start and written back
// by Flush (the end of a frame that changed one, and when the page is hidden or closed), so a write
// costs nothing until then. A storage that cannot be used leaves the preferences in memory for the
// visit, said once in the log; changes then answer false, as they do while the browser refuses the
// write, so no caller takes one as kept.
class PagePrefsStore : public PrefsStore {
 public:
  static constexpr const char* kItem = "shiftstack.prefs";

  explicit PagePrefsStore(std::unique_ptr<PageStorage> storage);

  int GetInt(const std::string& key, int def = 0) override;
  float GetFloat(const std::string& key, float def = 0) override;
  std::string GetString(const std::string& key, const std::string& def = "") override;

  bool SetInt(const std::string& key, int value) override;
  bool SetFloat(const std::string& key, float value) override;
  bool SetString(const std::string& key, const std::string& value) override;

  bool HasKey(const std::string& key) override;
  bool DeleteKey(const std::string& key) override;
  bool DeleteAll() override;

  // Writes the preferences if they changed since the last write that went through.
  void Flush();
  bool persistent() const { return storage_ != nullptr; }
  bool dirty() const { return dirty_; }

 private:
  using Value = std::variant<int, float, std::string>;

  template <class T>
  T Get(const std::string& key, const T& def) const;
  bool Set(const std::string& key, Value value);
  bool Changed();
  void Load();

  std::unique_ptr<PageStorage> storage_;  // none: kept in memory only
  std::map<std::string, Value> values_;
  bool dirty_ = false;
  bool retryBlocked_ = false;   // a refused write waits for the next change
  bool writeRefused_ = false;   // the last write was refused: changes answer false until one goes through
  bool refusalLogged_ = false;  // said once a visit
};
