#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/sdk/firebase/remote_config_sdk.h"
#include "platform/sim/sim_scheduler.h"

// What the server does with the fetches that reach it.
enum class SimFetchOutcome {
  Success,
  Error,      // unreachable: the fetch fails with FetchError, status Failure (reason Error)
  Throttled,  // refused: the fetch completes, status Failure (reason Throttled), nothing fetched
};

// Firebase Remote Config against a simulated server whose values come from a JSON file or a test.
// A fetch younger than the cache expiration (counted on the engine's real-time clock) is answered from
// the cache without reaching the server; without the device's network, a fetch fails as unreachable. Fetch must be
// called on the main thread of a running engine; the rest is thread-safe.
class SimulatedRemoteConfig final : public firebase::remote_config::RemoteConfigSdk {
 public:
  explicit SimulatedRemoteConfig(SimDelivery delivery = SimDelivery::Deterministic);

  Task<void> SetDefaults(const std::map<std::string, firebase::remote_config::DefaultValue>& defaults) override;
  Task<void> Fetch(std::uint64_t cacheExpirationSeconds) override;
  Task<bool> Activate() override;
  firebase::remote_config::ConfigInfo GetInfo() const override;
  std::vector<std::string> GetKeys() const override;
  bool GetBoolean(const std::string& key) const override;
  std::int64_t GetLong(const std::string& key) const override;
  double GetDouble(const std::string& key) const override;
  std::string GetString(const std::string& key) const override;

  // The server's values as texts.
  void SetServerValue(const std::string& key, std::string value);
  void SetServerValues(std::map<std::string, std::string> values);
  // A flat JSON object of keys to texts, booleans or numbers; replaces the server's values. A file that
  // cannot be read or holds anything else is logged and leaves them as they were.
  bool LoadServerValues(const std::filesystem::path& file);
  void SetFetchOutcome(SimFetchOutcome outcome);  // Success
  void SetFetchDuration(double seconds);          // 0.5 s

  int ServerFetchCount() const;                              // fetches that reached the server
  std::vector<std::uint64_t> FetchCacheExpirations() const;  // given to every Fetch call
  std::map<std::string, std::string> Defaults() const;

 private:
  std::optional<std::string> Lookup(const std::string& key) const;

  mutable std::mutex mutex_;
  std::map<std::string, std::string> server_;
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> fetched_;
  std::map<std::string, std::string> active_;
  bool fetchedUnactivated_ = false;
  std::optional<double> lastServerFetch_;  // engine real time of the last successful server fetch
  firebase::remote_config::ConfigInfo info_;
  SimFetchOutcome outcome_ = SimFetchOutcome::Success;
  double fetchDuration_ = 0.5;
  int serverFetchCount_ = 0;
  std::vector<std::uint64_t> cacheExpirations_;
  SimScheduler scheduler_;  // last: stopped before the rest goes
};
