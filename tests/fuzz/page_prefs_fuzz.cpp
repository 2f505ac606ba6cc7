// The page's storage as the next visit reads it: the input is the combined item of earlier pages and,
// when it is a JSON object, each of its members is also an item of its own. Whatever they hold, what the
// store writes back reads back as the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/web/page_prefs_store.h"

namespace {

using StoredItems = std::map<std::string, std::string>;

struct MapStorage : PageStorage {
  explicit MapStorage(StoredItems& items) : items_(items) {}
  bool Available() override { return true; }
  std::vector<std::string> Items(const std::string& prefix) override {
    std::vector<std::string> names;
    for (const auto& [name, text] : items_) {
      if (name.starts_with(prefix)) names.push_back(name);
    }
    return names;
  }
  std::optional<std::string> Read(const std::string& item) override {
    const auto found = items_.find(item);
    if (found == items_.end()) return std::nullopt;
    return found->second;
  }
  bool Write(const std::string& item, const std::string& text) override {
    items_[item] = text;
    return true;
  }
  bool Remove(const std::string& item) override {
    items_.erase(item);
    return true;
  }
  void Watch(ChangedElsewhere) override {}
  StoredItems& items_;
};

// Opens the store on `items`, makes one change and writes what it has to.
void Visit(StoredItems& items) {
  PagePrefsStore store(std::make_unique<MapStorage>(items));
  store.SetInt("fuzz.written", 1);
  store.Flush();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    Log::SetStderrEnabled(false);
    return true;
  }();
  (void)quiet;
  const std::string input(reinterpret_cast<const char*>(data), size);
  StoredItems items{{PagePrefsStore::kCombinedItem, input}};
  const nlohmann::json parsed = nlohmann::json::parse(input, nullptr, false);
  if (parsed.is_object()) {
    for (const auto& [key, entry] : parsed.items()) items[PagePrefsStore::kPrefix + key] = entry.dump();
  }
  Visit(items);
  const StoredItems written = items;
  Visit(items);
  if (items != written) std::abort();
  return 0;
}
