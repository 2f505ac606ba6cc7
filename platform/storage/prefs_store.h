#pragma once

#include <string>

// The platform's persistent key-value preferences. A key holds one value of one type; reading it as
// another type gives the default, as a missing key does. Used on the main thread only.
// Changes return false (with an error logged) when the store could not keep them.
class PrefsStore {
 public:
  virtual ~PrefsStore() = default;

  virtual int GetInt(const std::string& key, int def = 0) = 0;
  virtual float GetFloat(const std::string& key, float def = 0) = 0;
  virtual std::string GetString(const std::string& key, const std::string& def = "") = 0;

  virtual bool SetInt(const std::string& key, int value) = 0;
  virtual bool SetFloat(const std::string& key, float value) = 0;
  virtual bool SetString(const std::string& key, const std::string& value) = 0;

  virtual bool HasKey(const std::string& key) = 0;
  virtual bool DeleteKey(const std::string& key) = 0;
  virtual bool DeleteAll() = 0;
};
