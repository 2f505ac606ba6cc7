#pragma once

#include "platform/web/page_storage.h"

// The page's storage in the browser: window.localStorage, which writes at once and survives reloads.
class BrowserStorage final : public PageStorage {
 public:
  bool Available() override;
  std::optional<std::string> Read(const std::string& item) override;
  bool Write(const std::string& item, const std::string& text) override;
};
