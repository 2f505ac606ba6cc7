#include "platform/web/page_prefs_store.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace {

using Json = nlohmann::json;

// Each value keeps its type, so reading it as another type gives the default, as on the desktop.
Json ValueJson(const std::variant<int, float, std::string>& value) {
  if (const int* v = std::get_if<int>(&value)) return Json{{"int", *v}};
  if (const float* v = std::get_if<float>(&value)) return Json{{"float", *v}};
  return Json{{"string", std::get<std::string>(value)}};
}

// A stored number out of its type's range was not written by this store: it is left out, as an entry of
// an unknown type is, rather than read as another number.
bool FitsInt(const Json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::numeric_limits<int>::max();
  if (!value.is_number_integer()) return false;
  const std::int64_t number = value.get<std::int64_t>();
  return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

bool FitsFloat(const Json& value) {
  if (!value.is_number()) return false;
  const double number = value.get<double>();
  return std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max();
}

}  // namespace

PagePrefsStore::PagePrefsStore(std::unique_ptr<PageStorage> storage) : storage_(std::move(storage)) {
  if (storage_ && !storage_->Available()) {
    Log::Warning("Preferences: the browser's storage cannot be used; they are kept in memory for this visit");
    storage_.reset();
  }
  if (storage_) Load();
}

void PagePrefsStore::Load() {
  const std::optional<std::string> text = storage_->Read(kItem);
  if (!text) return;
  const Json stored = Json::parse(*text, nullptr, false);
  if (!stored.is_object()) {
    Log::Warning("Preferences: the stored preferences are unreadable; starting from none");
    return;
  }
  for (const auto& [key, entry] : stored.items()) {
    if (!entry.is_object() || entry.size() != 1) continue;
    // What is read at start is already stored: the base's setters, which mark nothing to write.
    if (entry.contains("int") && FitsInt(entry["int"])) {
      MemoryPrefsStore::SetInt(key, entry["int"].get<int>());
    } else if (entry.contains("float") && FitsFloat(entry["float"])) {
      MemoryPrefsStore::SetFloat(key, entry["float"].get<float>());
    } else if (entry.contains("string") && entry["string"].is_string()) {
      MemoryPrefsStore::SetString(key, entry["string"].get<std::string>());
    }
  }
}

// Kept when the next flush can write it: a store in memory only, or one whose last write the browser
// refused, says no (it has said why once in the log).
bool PagePrefsStore::Changed() {
  dirty_ = true;
  retryBlocked_ = false;
  return Kept();
}

bool PagePrefsStore::SetInt(const std::string& key, int value) {
  MemoryPrefsStore::SetInt(key, value);
  return Changed();
}
bool PagePrefsStore::SetFloat(const std::string& key, float value) {
  MemoryPrefsStore::SetFloat(key, value);
  return Changed();
}
bool PagePrefsStore::SetString(const std::string& key, const std::string& value) {
  MemoryPrefsStore::SetString(key, value);
  return Changed();
}

// Deleting a key that is not there changes nothing to write.
bool PagePrefsStore::DeleteKey(const std::string& key) {
  if (!HasKey(key)) return Kept();
  MemoryPrefsStore::DeleteKey(key);
  return Changed();
}

bool PagePrefsStore::DeleteAll() {
  MemoryPrefsStore::DeleteAll();
  return Changed();
}

void PagePrefsStore::Flush() {
  if (!dirty_ || retryBlocked_ || !storage_) return;
  Json stored = Json::object();
  for (const auto& [key, value] : values()) stored[key] = ValueJson(value);
  if (!storage_->Write(kItem, stored.dump())) {
    // Stays dirty and tries again at the next change, not every frame; meanwhile they live in memory.
    if (!refusalLogged_) Log::Warning("Preferences: the browser refused to store them (full?); kept in memory");
    refusalLogged_ = true;
    writeRefused_ = true;
    retryBlocked_ = true;
    return;
  }
  writeRefused_ = false;
  dirty_ = false;
}
