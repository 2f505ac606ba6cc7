#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/storage/prefs_store.h"

// Preferences kept in memory for the life of the object: tests, and runs without a preferences file.
class MemoryPrefsStore : public PrefsStore {
 public:
  // A stand-in for a file that cannot be written holds changes for the run but answers false to each,
  // so no caller takes one as kept.
  explicit MemoryPrefsStore(bool changesKept = true) : changesKept_(changesKept) {}

  int GetInt(const std::string& key, int def = 0) override;
  float GetFloat(const std::string& key, float def = 0) override;
  std::string GetString(const std::string& key, const std::string& def = "") override;

  bool SetInt(const std::string& key, int value) override;
  bool SetFloat(const std::string& key, float value) override;
  bool SetString(const std::string& key, const std::string& value) override;

  bool HasKey(const std::string& key) override;
  bool DeleteKey(const std::string& key) override;
  bool DeleteAll() override;

 protected:
  using Value = std::variant<int, float, std::string>;

  // Every value with its type, in key order: what a store that keeps them elsewhere writes out.
  const std::map<std::string, Value>& values() const { return values_; }

 private:
  template <class T>
  T Get(const std::string& key, const T& def) const;

  std::map<std::string, Value> values_;
  bool changesKept_;
};
