/*
 * Drives start-up and the checks that go on while the app runs. ProcessWorking prepares the
 * device, asks for permissions, requests the analytics and remote-configuration modules, handles
 * retention and starts ProcessGameInit. That routine tries to request the ad manager once, after a
 * second; ProcessUpdate retries at intervals until _isInitAds, which both share, is set.
 * ProcessDelayUpdate counts minutes while the app has focus. The first login and the minutes are
 * kept in the preferences, so they carry over between starts.
 */
#include "toolkit/dispatcher.h"

#include <cmath>
#include <ctime>
#include <exception>
#include <iomanip>
#include <sstream>
#include <string>

#include "ads/ad_manager.h"
#include "analytics/game_analytics.h"
#include "analytics/game_remote_config.h"
#include "platform/core/log.h"
#include "platform/core/number_chars.h"
#include "platform/device/android_permissions.h"
#include "platform/device/device.h"
#include "platform/scene/engine.h"
#include "platform/sdk/engine_analytics.h"
#include "platform/sdk/firebase/analytics_sdk.h"
#include "platform/sdk/firebase/crashlytics_sdk.h"
#include "platform/sdk/sdk.h"
#include "platform/storage/prefs_store.h"
#include "toolkit/app_manager.h"
#include "toolkit/app_utils.h"
#include "toolkit/tasks.h"
#include "toolkit/tasks_extensions.h"

namespace Velmora {

using namespace std::string_literals;

Ref<Dispatcher> Dispatcher::Instance;
std::shared_ptr<AppSettings> Dispatcher::_appSettings;
bool Dispatcher::_isAppOnFocus = true;
bool Dispatcher::_isInitAds = false;

namespace {

const std::string kTag = "[Toolkits][Dispatcher] ";
constexpr char kFirstLoginDateKey[] = "firstLoginDate";
constexpr char kGameMinutesKey[] = "GameMinutes";
// The date-and-time text this device writes and reads back.
constexpr char kDateTimeFormat[] = "%m/%d/%Y %H:%M:%S";
constexpr int kNeverSleep = -1;
constexpr int kFollowSystemSleep = -2;
// Working time after which ProcessUpdate requests the ads even without remote configuration, as
// long as there is a network.
constexpr float kAdGateWorkingSeconds = 60.0f;
constexpr std::int64_t kSecondsPerDay = std::int64_t{24} * 60 * 60;

// appSettings and OnApplicationFocus call this before they write, so the reset is in place before
// the code here changes any of the three statics; the local static registers it once per process.
void RegisterReset() {
  static const bool resetRegistered = [] {
    Engine::RegisterStaticReset([] {
      Dispatcher::_appSettings.reset();
      Dispatcher::_isAppOnFocus = true;
      Dispatcher::_isInitAds = false;
    });
    return true;
  }();
  (void)resetRegistered;
}

std::int64_t LocalNow() { return static_cast<std::int64_t>(Engine::Current().device().LocalNowSeconds()); }

std::string FloatText(float value) {
  char buffer[32];
  auto result = ToChars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string DateTimeText(std::int64_t localSeconds) {
  const std::time_t seconds = static_cast<std::time_t>(localSeconds);
  std::tm fields{};
  // The seconds already carry the local offset, so the UTC conversion is used here and timegm when
  // reading back; a local conversion would apply the offset again.
  gmtime_r(&seconds, &fields);
  std::ostringstream text;
  text << std::put_time(&fields, kDateTimeFormat);
  return text.str();
}

// Only a text that is one whole, real date and time reads back: trailing text, or a day the month does not
// have (which the conversion would roll over into the next month), counts as unreadable.
std::optional<std::int64_t> ParseDateTime(const std::string& text) {
  std::tm fields{};
  std::istringstream in(text);
  in >> std::get_time(&fields, kDateTimeFormat);
  if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
  // timegm normalises its argument in place, so a copy goes in and is compared with the fields as
  // read: 02/30/2024 becomes March 1, month and day differ, and the text is refused.
  std::tm normalised = fields;
  const std::int64_t seconds = static_cast<std::int64_t>(timegm(&normalised));
  if (normalised.tm_year != fields.tm_year || normalised.tm_mon != fields.tm_mon ||
      normalised.tm_mday != fields.tm_mday || normalised.tm_hour != fields.tm_hour ||
      normalised.tm_min != fields.tm_min || normalised.tm_sec != fields.tm_sec) {
    return std::nullopt;
  }
  return seconds;
}

}  // namespace

std::shared_ptr<AppSettings> Dispatcher::appSettings() {
  RegisterReset();
  _appSettings = AppUtils::AppSettingsInstance();
  return _appSettings;
}

// Reading never stores the key: HandleRetentionEvent recognises a first start by its absence.
std::int64_t Dispatcher::FirstLoginDate() {
  PrefsStore& prefs = Engine::Current().prefs();
  const std::int64_t now = LocalNow();
  const std::string text = prefs.HasKey(kFirstLoginDateKey) ? prefs.GetString(kFirstLoginDateKey) : DateTimeText(now);
  return ParseDateTime(text).value_or(now);
}

void Dispatcher::SetFirstLoginDate(std::int64_t localSeconds) {
  Engine::Current().prefs().SetString(kFirstLoginDateKey, DateTimeText(localSeconds));
}

int Dispatcher::GameMinutes() { return Engine::Current().prefs().GetInt(kGameMinutesKey, 0); }

void Dispatcher::SetGameMinutes(int minutes) { Engine::Current().prefs().SetInt(kGameMinutesKey, minutes); }

void Dispatcher::DisableEngineAnalytics() {
  EngineAnalytics& engine = Sdk::EngineAnalyticsSwitches();
  engine.SetAnalyticsEnabled(false);
  engine.SetDeviceStatsEnabled(false);
  engine.SetInitializeOnStartup(false);
  engine.SetLimitUserTracking(false);
  engine.SetPerformanceReportingEnabled(false);
}

Task<bool> Dispatcher::ProcessRequestPermissions() {
  std::shared_ptr<AppSettings> settings = appSettings();
  // A copy, so a change to the settings' list during a wait cannot upset the loop. Without
  // settings the list is empty and the task completes without waiting.
  const std::vector<std::string> permissions = settings ? settings->dynamicPermissions : std::vector<std::string>{};
  for (const std::string& permission : permissions) {
    // Tested before the wait, so a granted permission costs no time: three listed with one granted
    // take two waits.
    if (Sdk::Permissions().HasUserAuthorizedPermission(permission)) continue;
    co_await TasksExtensions::GetAwaiter(Tasks::WaitForOneSecond());
    // The answer is not looked at: the final true means the list was worked through, not that
    // anything was granted.
    Sdk::Permissions().RequestUserPermission(permission, {});
  }
  co_return true;
}

void Dispatcher::HandleRetentionEvent() {
  if (Engine::Current().prefs().HasKey(kFirstLoginDateKey)) {
    // Whole 24-hour spans, not calendar days: a first start at 23:00 and another at 01:00 the next
    // day give 7200 / 86400 = 0, so retention_0; 49 hours give retention_2.
    const std::int64_t days = (LocalNow() - FirstLoginDate()) / kSecondsPerDay;
    GameAnalytics::OnCustomEvent("retention_" + std::to_string(days), {});
  } else {
    SetFirstLoginDate(LocalNow());
  }
}

FrameRoutine Dispatcher::ProcessWorking() {
  std::shared_ptr<AppSettings> settings = appSettings();
  if (!settings) {
    Log::Error(kTag + "Appsetting Not Found!");
    co_return;
  }
  // An exception caught here skips only the rest of the device and permission set-up; the modules
  // below are still requested.
  try {
    Log::Info(kTag + "0. Setting Appliction");
    Device& device = Engine::Current().device();
    device.sleepTimeout = settings->screenNeverSleep ? kNeverSleep : kFollowSystemSleep;
    Log::Info(kTag + "Screen (" + std::to_string(device.screenWidth) + "x " + std::to_string(device.screenHeight) +
              ") TCY:" + FloatText(AppUtils::ScreenTopCY()) + ", BCY:" + FloatText(AppUtils::ScreenBottomCY()));
    if (settings->disableEngineAnalytics) DisableEngineAnalytics();
    Sdk::Crashlytics().SetCrashlyticsCollectionEnabled(true);
    Sdk::Analytics().SetAnalyticsCollectionEnabled(true);
    if (settings->enableDynamicPermission) {
      Task<bool> permissions = ProcessRequestPermissions();
      co_await permissions;
      permissions.Result();
    }
  } catch (const std::exception& error) {
    Log::Error(error.what());
    // No stack traces in this build: the trace names where the failure was caught.
    Log::Warning("Stack Trace:\n  at Velmora::Dispatcher::ProcessWorking");
  }
  Log::Info(kTag + "1. Initialize Components");
  Log::Info(kTag + "2-0. Initialize Analytics Toolkits");
  AppManager::InitializeModule<GameAnalytics>(false);
  Log::Info(kTag + "2-1. Initialize RemoteConfig Toolkits");
  AppManager::InitializeModule<GameRemoteConfig>(false);
  Log::Info(kTag + "5. Handle Retention Event");
  HandleRetentionEvent();
  Log::Info(kTag + "6. Game Data Init");
  // Runs as its own routine, so _initialized is set without waiting out its one-second delay.
  StartRoutine(ProcessGameInit());
  _initialized = true;
}

FrameRoutine Dispatcher::ProcessGameInit() {
  co_await Tasks::WaitForOneSecond();
  std::shared_ptr<AppSettings> settings = appSettings();
  if (!settings) co_return;
  Log::Info("InitializeAds Checking Time : " + FloatText(settings->InitializeAdsChanceTime) +
            ", Network: " + AppUtils::NetworkStatus());
  GameAnalytics::OnCustomEvent("network_status", {"status"s, AppUtils::NetworkStatus()});
  // No wait lies between testing and setting _isInitAds, so ProcessUpdate cannot slip in a second
  // request. If a condition fails, the request is left to ProcessUpdate.
  if (!_isInitAds && AppUtils::HasNetworkConnected() && GameRemoteConfig::IsInitialized()) {
    _isInitAds = true;
    AppManager::InitializeModule<AdManager>(false);
  }
}

FrameRoutine Dispatcher::ProcessUpdate(float delta) {
  _checking_ads_initialize += delta;
  std::shared_ptr<AppSettings> settings = appSettings();
  if (!settings || _isInitAds) return {};
  if (!(_checking_ads_initialize > settings->InitializeAdsChanceTime)) return {};
  // The sum restarts after a failed check too. With a chance time of 20, and both clocks starting
  // together, the checks just past 20 and 40 seconds need remote configuration, while the one just
  // past 60 can pass on working time.
  if (AppUtils::HasNetworkConnected() &&
      (_start_working > kAdGateWorkingSeconds || GameRemoteConfig::IsInitialized())) {
    _isInitAds = true;
    AppManager::InitializeModule<AdManager>(false);
  }
  _checking_ads_initialize = 0;
  return {};
}

FrameRoutine Dispatcher::ProcessDelayUpdate() {
  // Each call counts as one minute whatever time has really passed, so the count depends on how
  // often the host calls.
  if (_isAppOnFocus) SetGameMinutes(GameMinutes() + 1);
  const int minutes = GameMinutes();
  Log::Info("GameTimeCount " + std::to_string(minutes) + "m");
  // 5, 10, 20, 30, 40 and 50 send an event; 15, 25 and 35 do not.
  if (minutes == 5 || minutes == 10 || minutes == 20 || minutes == 30 || (minutes > 30 && minutes % 10 == 0)) {
    GameAnalytics::OnCustomEvent("duration_" + std::to_string(minutes) + "m", {});
  }
  return {};
}

void Dispatcher::OnApplicationFocus(bool hasFocus) {
  RegisterReset();
  _isAppOnFocus = hasFocus;
  Log::Info(kTag + "OnApplicationFocus: " + (hasFocus ? "True"s : "False"s));
}

}  // namespace Velmora
