#pragma once

#include <optional>
#include <string>

// Named items of text that the page keeps across reloads (the browser's localStorage). A storage the
// browser refuses (private mode, switched off) is not available; a write can still be refused later
// (quota).
class PageStorage {
 public:
  virtual ~PageStorage() = default;

  virtual bool Available() = 0;
  // The item's text; none when it was never written.
  virtual std::optional<std::string> Read(const std::string& item) = 0;
  // False when the browser refused the write.
  virtual bool Write(const std::string& item, const std::string& text) = 0;
};
