#include "platform/web/browser_storage.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

// Private modes and switched-off storage throw on any use, full storage on a write: each call catches.
// clang-format off
EM_JS(int, shiftstack_storage_available, (), {
  try {
    var probe = '__shiftstack_probe';
    window.localStorage.setItem(probe, probe);
    window.localStorage.removeItem(probe);
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

// clang-format off
EM_JS(char*, shiftstack_storage_read, (const char* item), {
  try {
    var text = window.localStorage.getItem(UTF8ToString(item));
    if (text === null) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
  } catch (e) {
    return 0;
  }
});
// clang-format on

// clang-format off
EM_JS(int, shiftstack_storage_write, (const char* item, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(item), UTF8ToString(text));
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

}  // namespace

bool BrowserStorage::Available() { return shiftstack_storage_available() != 0; }

std::optional<std::string> BrowserStorage::Read(const std::string& item) {
  char* text = shiftstack_storage_read(item.c_str());
  if (!text) return std::nullopt;
  std::string copy(text);
  std::free(text);
  return copy;
}

bool BrowserStorage::Write(const std::string& item, const std::string& text) {
  return shiftstack_storage_write(item.c_str(), text.c_str()) != 0;
}
