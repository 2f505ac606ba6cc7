#pragma once

#include <memory>
#include <string>

#include "platform/storage/memory_prefs_store.h"
#include "platform/web/page_storage.h"

// Preferences in the page's storage: all of them as one JSON item, read once at start and written back
// by Flush (the end of a frame that changed one, and when the page is hidden or closed), so a write
// costs nothing until then. A storage that cannot be used leaves the preferences in memory for the
// visit, said once in the log; changes then answer false, as they do while the browser refuses the
// write, so no caller takes one as kept. The values themselves live in the memory store underneath.
class PagePrefsStore : public MemoryPrefsStore {
 public:
  static constexpr const char* kItem = "shiftstack.prefs";

  explicit PagePrefsStore(std::unique_ptr<PageStorage> storage);

  bool SetInt(const std::string& key, int value) override;
  bool SetFloat(const std::string& key, float value) override;
  bool SetString(const std::string& key, const std::string& value) override;

  bool DeleteKey(const std::string& key) override;
  bool DeleteAll() override;

  // Writes the preferences if they changed since the last write that went through.
  void Flush();
  bool persistent() const { return storage_ != nullptr; }
  bool dirty() const { return dirty_; }

 private:
  bool Changed();
  bool Kept() const { return storage_ && !writeRefused_; }
  void Load();

  std::unique_ptr<PageStorage> storage_;  // none: kept in memory only
  bool dirty_ = false;
  bool retryBlocked_ = false;   // a refused write waits for the next change
  bool writeRefused_ = false;   // the last write was refused: changes answer false until one goes through
  bool refusalLogged_ = false;  // said once a visit
};
