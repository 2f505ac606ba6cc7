// The preferences item of the page's storage as the next visit reads it. Whatever it holds, what the
// store writes back reads back as the same values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/web/page_prefs_store.h"

namespace {

struct OneItemStorage : PageStorage {
  explicit OneItemStorage(std::optional<std::string>& item) : item_(item) {}
  bool Available() override { return true; }
  std::optional<std::string> Read(const std::string&) override { return item_; }
  bool Write(const std::string&, const std::string& text) override {
    item_ = text;
    return true;
  }
  std::optional<std::string>& item_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    Log::SetStderrEnabled(false);
    return true;
  }();
  (void)quiet;
  std::optional<std::string> item(std::string(reinterpret_cast<const char*>(data), size));
  PagePrefsStore first(std::make_unique<OneItemStorage>(item));
  // A change makes the store write everything it read.
  first.SetInt("fuzz.written", 1);
  first.Flush();
  const std::optional<std::string> written = item;
  PagePrefsStore second(std::make_unique<OneItemStorage>(item));
  second.SetInt("fuzz.written", 1);
  second.Flush();
  if (item != written) std::abort();
  return 0;
}
