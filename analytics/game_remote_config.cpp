/*
 * Answers configuration reads by first choosing a local fallback and then letting
 * FirebaseRemoteConfig replace it with a remote value if it has one. The three typed getters share
 * this path and differ in how they parse the settings record's text. As a module it waits for the
 * readiness signal of GameAnalytics before it starts the remote back-end. Reads do not test the
 * initialised flag, so they can be made at any time.
 */
#include "analytics/game_remote_config.h"

#include <cctype>
#include <memory>

#include "analytics/firebase_remote_config.h"
#include "analytics/game_analytics.h"
#include "platform/core/log.h"
#include "platform/core/number_chars.h"
#include "platform/core/task.h"
#include "toolkit/app_manager.h"
#include "toolkit/app_utils.h"

namespace Velmora {

Ref<GameRemoteConfig> GameRemoteConfig::Instance;

namespace {

std::string Lower(std::string text) {
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which bytes outside ASCII can be where char is signed.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// "True" or "False" in any letter case; anything else reads as false.
bool ParseBoolean(const std::string& text) { return Lower(text) == "true"; }

double ParseDouble(const std::string& text) {
  double value = 0;
  auto result = FromChars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "1.5" gives 1.5, while "1.5x", "1.5 " and an empty text give
  // 0.
  return result.ec == std::errc() && result.ptr == text.data() + text.size() ? value : 0;
}

std::string DoubleText(double value) {
  char buffer[32];
  auto result = ToChars(buffer, buffer + sizeof buffer, value);
  // The buffer is not null-terminated, so the text's end has to come from result.ptr.
  return std::string(buffer, result.ptr);
}

void LogRead(const std::string& key, const std::string& value) {
  Log::Info("[GameRemoteConfig] (GET) " + key + " = " + value);
}

}  // namespace

bool GameRemoteConfig::IsInitialized() { return Instance && Instance->Initialized(); }

std::optional<RemoteConfig> GameRemoteConfig::GetDefaultRemoteConfig(const std::string& name) {
  std::shared_ptr<AppSettings> settings = AppUtils::AppSettingsInstance();
  if (!settings) return std::nullopt;
  const std::string wanted = Lower(name);
  for (const RemoteConfig& record : settings->remoteConfigs) {
    // Compares lower-cased copies, so "Ad_Delay" finds "ad_delay". With duplicate names the
    // earlier record wins.
    if (Lower(record.configName) == wanted) return record;
  }
  return std::nullopt;
}

std::string GameRemoteConfig::GetString(const std::string& key, const std::string& defaultVal, bool force) {
  std::string fallback = defaultVal;
  if (!force) {
    // With defaultVal "a" and a record holding "b", the fallback is "b"; with `force` the record
    // is not looked up and it stays "a".
    if (auto record = GetDefaultRemoteConfig(key)) fallback = record->configValue;
  }
  std::string result = FirebaseRemoteConfig::GetStringConfig(key, fallback);
  LogRead(key, result);
  return result;
}

double GameRemoteConfig::GetDouble(const std::string& key, double defaultVal, bool force) {
  double fallback = defaultVal;
  if (!force) {
    // A record that exists replaces defaultVal even if its text is no number: with defaultVal 2, a
    // record "1.5" gives 1.5 and a record "fast" gives 0.
    if (auto record = GetDefaultRemoteConfig(key)) fallback = ParseDouble(record->configValue);
  }
  const double result = FirebaseRemoteConfig::GetDoubleConfig(key, fallback);
  LogRead(key, DoubleText(result));
  return result;
}

bool GameRemoteConfig::GetBoolean(const std::string& key, bool defaultVal, bool force) {
  bool fallback = defaultVal;
  if (!force) {
    // A record holding "1" or "yes" turns the fallback to false, even when defaultVal is true.
    if (auto record = GetDefaultRemoteConfig(key)) fallback = ParseBoolean(record->configValue);
  }
  const bool result = FirebaseRemoteConfig::GetBoolConfig(key, fallback);
  LogRead(key, result ? "True" : "False");
  return result;
}

bool GameRemoteConfig::Initialize() {
  if (_initialized) return false;
  Log::Info(TAGName() + " Initialize...");
  return true;
}

FrameRoutine GameRemoteConfig::ProcessWorking() {
  Task<bool> ready = GameAnalytics::HasFirebaseReady();
  co_await ready;
  // A time-out fails this routine here; the facade then stays uninitialised and reads answer the defaults.
  if (!ready.Result()) {
    Log::Info(TAGName() + " Initialize Failure (Firebase not ready)");
    co_return;
  }
  std::shared_ptr<AppSettings> settings = AppUtils::AppSettingsInstance();
  // The back-end is started but not awaited. With the switch off the facade still becomes
  // initialised.
  if (settings && settings->enableFirebaseRemoteConfig) AppManager::InitializeModule<FirebaseRemoteConfig>(false);
  _initialized = true;
}

}  // namespace Velmora
