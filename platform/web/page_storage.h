#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Named items of text that the page keeps across reloads (the browser's localStorage), shared by every
// tab of the page. A storage the browser refuses (private mode, switched off) is not available; a
// write can still be refused later (quota) while reading goes on working.
class PageStorage {
 public:
  // Another tab wrote (text) or removed (none) an item; an empty item name: it removed them all.
  using ChangedElsewhere = std::function<void(const std::string& item, const std::optional<std::string>& text)>;

  virtual ~PageStorage() = default;

  // Whether the items can be read.
  virtual bool Available() = 0;
  // The names of the items that begin with `prefix`.
  virtual std::vector<std::string> Items(const std::string& prefix) = 0;
  // The item's text; none when it was never written.
  virtual std::optional<std::string> Read(const std::string& item) = 0;
  // False when the browser refused the write.
  virtual bool Write(const std::string& item, const std::string& text) = 0;
  virtual bool Remove(const std::string& item) = 0;
  // Called on the main thread between frames, for changes other tabs make; the tab's own never come back.
  virtual void Watch(ChangedElsewhere changed) = 0;
};
