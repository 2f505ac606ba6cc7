/*
 * Keeps named text items in window.localStorage through small JavaScript functions called from
 * C++. Text comes back from JavaScript as a UTF-8 copy on the module's heap, which Taken turns
 * into a std::string and frees; a null pointer stands for no text. Changes made by other tabs
 * travel the other way: the storage listener calls the exported shiftstack_storage_changed, which
 * hands them to the one watcher held for the page.
 */
#include "platform/web/browser_storage.h"

#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <utility>

namespace {

// A static inside a function, because the exported C function has no BrowserStorage object through
// which to reach the callback.
PageStorage::ChangedElsewhere& Watcher() {
  static PageStorage::ChangedElsewhere watcher;
  return watcher;
}

// Private modes and switched-off storage throw on any use, full storage on a write: each call catches.
// Reading is probed on its own, so that a storage which refuses writes is still read.
// clang-format off
EM_JS(int, shiftstack_storage_available, (), {
  try {
    // The key need not exist: getItem answers null for a missing one, and only a throw means
    // unavailable.
    window.localStorage.getItem('shiftstack.probe');
    return 1;
  } catch (e) {
    return 0;
  }
});

// The caller must free the copy. 0 means a missing item as well as a storage that threw; the
// caller cannot tell them apart.
EM_JS(char*, shiftstack_storage_read, (const char* item), {
  try {
    var text = window.localStorage.getItem(UTF8ToString(item));
    if (text === null) return 0;
    // One byte more for the closing zero. An empty item still gives a pointer, to that single
    // byte, and so differs from a missing one.
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
  } catch (e) {
    return 0;
  }
});

// The names cross as one JSON array, so no separator can clash with a character in a name.
EM_JS(char*, shiftstack_storage_items, (const char* prefix), {
  var names = [];
  try {
    var start = UTF8ToString(prefix);
    for (var i = 0; i < window.localStorage.length; ++i) {
      var name = window.localStorage.key(i);
      if (name !== null && name.startsWith(start)) names.push(name);
    }
  } catch (e) {
  }
  var text = JSON.stringify(names);
  var size = lengthBytesUTF8(text) + 1;
  var copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});

EM_JS(int, shiftstack_storage_write, (const char* item, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(item), UTF8ToString(text));
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, shiftstack_storage_remove, (const char* item), {
  try {
    window.localStorage.removeItem(UTF8ToString(item));
    return 1;
  } catch (e) {
    return 0;
  }
});

// Another tab's change; the event never reaches the tab that made it.
EM_JS(void, shiftstack_storage_watch, (), {
  window.addEventListener('storage', function(event) {
    // Even naming window.localStorage can throw where storage is blocked. Changes to
    // sessionStorage raise the same event and are dropped here.
    try {
      if (event.storageArea !== window.localStorage) return;
    } catch (e) {
      return;
    }
    var copy = function(text) {
      var size = lengthBytesUTF8(text) + 1;
      var at = _malloc(size);
      stringToUTF8(text, at, size);
      return at;
    };
    var item = copy(event.key === null ? "" : event.key);
    var text = event.newValue === null ? 0 : copy(event.newValue);
    // Both copies are freed right after this call, so the receiver has to copy what it keeps.
    _shiftstack_storage_changed(item, text);
    _free(item);
    if (text) _free(text);
  });
});
// clang-format on

std::optional<std::string> Taken(char* text) {
  if (!text) return std::nullopt;
  std::string copy(text);
  std::free(text);
  return copy;
}

}  // namespace

// JavaScript calls this by name: it needs C linkage, and the keepalive mark stops the linker from
// dropping it.
extern "C" EMSCRIPTEN_KEEPALIVE void shiftstack_storage_changed(const char* item, const char* text) {
  if (!Watcher()) return;
  Watcher()(item, text ? std::optional<std::string>(text) : std::nullopt);
}

BrowserStorage::~BrowserStorage() { Watcher() = nullptr; }

bool BrowserStorage::Available() { return shiftstack_storage_available() != 0; }

std::vector<std::string> BrowserStorage::Items(const std::string& prefix) {
  const std::optional<std::string> text = Taken(shiftstack_storage_items(prefix.c_str()));
  // With exceptions off, text that does not parse gives a discarded value, which is no array, so
  // the result is an empty list.
  const nlohmann::json names = nlohmann::json::parse(text.value_or("[]"), nullptr, false);
  std::vector<std::string> items;
  if (!names.is_array()) return items;
  for (const nlohmann::json& name : names) {
    if (name.is_string()) items.push_back(name.get<std::string>());
  }
  return items;
}

std::optional<std::string> BrowserStorage::Read(const std::string& item) {
  return Taken(shiftstack_storage_read(item.c_str()));
}

bool BrowserStorage::Write(const std::string& item, const std::string& text) {
  return shiftstack_storage_write(item.c_str(), text.c_str()) != 0;
}

bool BrowserStorage::Remove(const std::string& item) { return shiftstack_storage_remove(item.c_str()) != 0; }

void BrowserStorage::Watch(ChangedElsewhere changed) {
  const bool first = !Watcher();
  Watcher() = std::move(changed);
  if (first) shiftstack_storage_watch();
}
