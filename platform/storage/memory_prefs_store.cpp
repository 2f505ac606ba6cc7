/*
 * Keeps typed values in one map that the setters and deletes change before they return
 * changesKept_, so a false answer still leaves the change readable for the run.
 */
#include "platform/storage/memory_prefs_store.h"

template <class T>
T MemoryPrefsStore::Get(const std::string& key, const T& def) const {
  auto found = values_.find(key);
  if (found == values_.end()) return def;
  // Null when the key holds another type: after SetInt("a", 1), GetFloat("a", 2) gives 2, with no
  // conversion.
  const T* value = std::get_if<T>(&found->second);
  return value ? *value : def;
}

int MemoryPrefsStore::GetInt(const std::string& key, int def) { return Get(key, def); }
float MemoryPrefsStore::GetFloat(const std::string& key, float def) { return Get(key, def); }
std::string MemoryPrefsStore::GetString(const std::string& key, const std::string& def) { return Get(key, def); }

bool MemoryPrefsStore::SetInt(const std::string& key, int value) {
  // Replaces a value of another type too, so a key never holds two.
  values_[key] = value;
  return changesKept_;
}
bool MemoryPrefsStore::SetFloat(const std::string& key, float value) {
  values_[key] = value;
  return changesKept_;
}
bool MemoryPrefsStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  return changesKept_;
}

bool MemoryPrefsStore::HasKey(const std::string& key) { return values_.count(key) > 0; }
bool MemoryPrefsStore::DeleteKey(const std::string& key) {
  // A missing key erases nothing and gets the same answer.
  values_.erase(key);
  return changesKept_;
}
bool MemoryPrefsStore::DeleteAll() {
  values_.clear();
  return changesKept_;
}
