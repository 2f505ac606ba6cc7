#pragma once

#include "platform/web/page_storage.h"

// The page's storage in the browser: window.localStorage, which writes at once, survives reloads and
// tells the other tabs of the page (the `storage` event).
class BrowserStorage final : public PageStorage {
 public:
  BrowserStorage() = default;
  ~BrowserStorage() override;
  BrowserStorage(const BrowserStorage&) = delete;
  BrowserStorage& operator=(const BrowserStorage&) = delete;

  bool Available() override;
  std::vector<std::string> Items(const std::string& prefix) override;
  std::optional<std::string> Read(const std::string& item) override;
  bool Write(const std::string& item, const std::string& text) override;
  bool Remove(const std::string& item) override;
  // One watcher for the page: a second call takes the place of the first.
  void Watch(ChangedElsewhere changed) override;
};
