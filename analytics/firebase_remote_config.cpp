/*
 * Serves configuration values, falling back to the caller's default until fetched data has been
 * activated. ProcessWorking loads the settings records into _config_data, registers them as SDK
 * defaults, fetches, then calls FetchComplete, whose activation callback copies the values into
 * the settings and opens the getters. _initialized, _isReady and _isAsyncData mark those stages in
 * that order; the getters need the last two.
 */
#include "analytics/firebase_remote_config.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/task.h"
#include "platform/sdk/firebase/remote_config_sdk.h"
#include "platform/sdk/sdk.h"
#include "toolkit/app_utils.h"

namespace Velmora {

Ref<FirebaseRemoteConfig> FirebaseRemoteConfig::_instance;

namespace {

namespace rc = firebase::remote_config;

constexpr std::uint64_t kCacheExpirationSeconds = 60;

std::string StatusName() { return rc::LastFetchStatusName(Sdk::RemoteConfig().GetInfo().lastFetchStatus); }

}  // namespace

bool FirebaseRemoteConfig::HasRemoteValue(const std::string& key) {
  // _config_data acts here as the list of known keys, not as a source of values: a key that exists
  // only on the remote side yields defaultVal, and so does a settings key asked for before
  // activation.
  return _instance && _instance->_isReady && _instance->_isAsyncData && _instance->_config_data.count(key) > 0;
}

std::string FirebaseRemoteConfig::GetStringConfig(const std::string& key, const std::string& defaultVal) {
  return HasRemoteValue(key) ? Sdk::RemoteConfig().GetString(key) : defaultVal;
}

double FirebaseRemoteConfig::GetDoubleConfig(const std::string& key, double defaultVal) {
  return HasRemoteValue(key) ? Sdk::RemoteConfig().GetDouble(key) : defaultVal;
}

bool FirebaseRemoteConfig::GetBoolConfig(const std::string& key, bool defaultVal) {
  return HasRemoteValue(key) ? Sdk::RemoteConfig().GetBoolean(key) : defaultVal;
}

bool FirebaseRemoteConfig::Initialize() {
  if (_initialized) return false;
  Log::Info(TAGName() + " Initialize...");
  // _initialized is still false at this point; ProcessWorking raises it once the defaults are
  // registered.
  return true;
}

void FirebaseRemoteConfig::LoadDefaultConfig() {
  _config_data.clear();
  std::shared_ptr<AppSettings> settings = AppUtils::AppSettingsInstance();
  if (!settings) return;
  for (const RemoteConfig& record : settings->remoteConfigs) _config_data[record.configName] = record.configValue;
}

FrameRoutine FirebaseRemoteConfig::ProcessWorking() {
  LoadDefaultConfig();
  rc::RemoteConfigSdk& sdk = Sdk::RemoteConfig();
  try {
    std::map<std::string, rc::DefaultValue> defaults(_config_data.begin(), _config_data.end());
    Task<void> registered = sdk.SetDefaults(defaults);
    co_await registered;
    registered.Result();
    _initialized = true;
    Task<void> fetched = sdk.Fetch(kCacheExpirationSeconds);
    co_await fetched;
    // An exception here leaves _initialized true but _isReady false, so the getters keep returning
    // the caller's default.
    fetched.Result();
    _isReady = true;
    FetchComplete();
  } catch (const std::exception& error) {
    _isReady = false;
    Log::Warning(TAGName() + " Error : " + error.what() + ", Status : " + StatusName());
  }
}

void FirebaseRemoteConfig::FetchComplete() {
  rc::RemoteConfigSdk& sdk = Sdk::RemoteConfig();
  const rc::ConfigInfo info = sdk.GetInfo();
  if (info.lastFetchStatus != rc::LastFetchStatus::Success) {
    Log::Warning(TAGName() + "FetchComplete was unsuccessful\nLastFetchStatus: " + StatusName());
    return;
  }
  std::string entries;
  for (const std::string& key : sdk.GetKeys()) {
    const std::string entry = "KEY - " + key + " VALUE - " + sdk.GetString(key);
    Log::Info(entry);
    entries += (entries.empty() ? "" : " | ") + entry;
  }
  Log::Info("[RemoteConfig] (Firebase) : " + entries);
  // The callback may run after this method has returned, so it holds a Ref and checks it in case
  // the component is gone by then.
  Ref<FirebaseRemoteConfig> self(this);
  const std::uint64_t fetchTime = info.fetchTime;
  sdk.Activate().ContinueWith([self, fetchTime] {
    if (!self) return;
    Log::Info(self->TAGName() + "Remote data loaded and ready for use. Last fetch time " + std::to_string(fetchTime) +
              ".");
    // The settings are synced before the flag flips, so they are already up to date when the
    // getters start answering with remote values.
    self->SyncRemoteConfig();
    self->_isAsyncData = true;
  });
}

void FirebaseRemoteConfig::SyncRemoteConfig() {
  std::shared_ptr<AppSettings> settings = AppUtils::AppSettingsInstance();
  if (!settings) return;
  rc::RemoteConfigSdk& sdk = Sdk::RemoteConfig();
  for (const std::string& key : sdk.GetKeys()) {
    for (RemoteConfig& record : settings->remoteConfigs) {
      if (record.configName != key) continue;
      record.configValue = sdk.GetString(key);
      // Only the first record with this name is updated; a remote key without a record is skipped,
      // so the settings gain no new entries.
      break;
    }
  }
}

}  // namespace Velmora
