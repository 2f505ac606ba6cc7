#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/task.h"

// Firebase Remote Config through its default instance: local defaults, fetching the server's values
// (served from the cache while it is younger than the given expiration), activating them, and typed reads.
// Tasks may complete on another thread; awaiting them resumes on the main thread.
namespace firebase::remote_config {

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

// "Success", "Failure" or "Pending".
const char* LastFetchStatusName(LastFetchStatus status);

struct ConfigInfo {
  // Milliseconds since 1970 of the last successful fetch from the server; 0 before the first.
  std::uint64_t fetchTime = 0;
  // Pending until the first fetch has finished, and while one runs.
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
  // Milliseconds since 1970 until which fetches are refused, when throttled.
  std::uint64_t throttledEndTime = 0;
};

// The error a failed fetch completes with.
class FetchError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using DefaultValue = std::variant<std::string, bool, std::int64_t, double>;

class RemoteConfigSdk {
 public:
  virtual ~RemoteConfigSdk() = default;

  virtual Task<void> SetDefaults(const std::map<std::string, DefaultValue>& defaults) = 0;
  // Fails with FetchError when the server cannot be reached. A refused (throttled) fetch completes without
  // error and leaves the status Failure with the reason Throttled.
  virtual Task<void> Fetch(std::uint64_t cacheExpirationSeconds) = 0;
  // Makes the last fetched values the active ones; true when that changed anything.
  virtual Task<bool> Activate() = 0;
  virtual ConfigInfo GetInfo() const = 0;

  // The keys of the active values and of the defaults.
  virtual std::vector<std::string> GetKeys() const = 0;
  // A key's active value, else its default, else false / 0 / "". Texts that do not read as the kind give
  // false or 0.
  virtual bool GetBoolean(const std::string& key) const = 0;
  virtual std::int64_t GetLong(const std::string& key) const = 0;
  virtual double GetDouble(const std::string& key) const = 0;
  virtual std::string GetString(const std::string& key) const = 0;
};

}  // namespace firebase::remote_config
