/*
 * Keeps remote values as texts in stages: a fetch copies the server's map into the fetched one,
 * and activation copies that into the active one, which the getters read before the defaults.
 * Results are delivered through the scheduler, so state changes made by fetches and activations
 * appear only when their callbacks run. One mutex guards the shared maps, settings and counters.
 * Typed getters convert the stored text on every read and fall back to false, 0 or an empty text.
 */
#include "platform/sim/simulated_remote_config.h"

#include <algorithm>
#include <cassert>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/scene/engine.h"

namespace rc = firebase::remote_config;

namespace {

// One hour, 3,600,000 ms, added to the fetch's start time to give the end of throttling.
constexpr std::uint64_t kThrottleMillis = std::uint64_t{60} * 60 * 1000;

// The JSON form keeps a fraction on whole doubles: 2.0 becomes "2.0", which LongOf then reads as
// 0.
std::string NumberText(double value) { return nlohmann::json(value).dump(); }

std::string DefaultText(const rc::DefaultValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? "true" : "false";
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return std::to_string(*integer);
  return NumberText(std::get<double>(value));
}

// The unsigned char parameter matters: std::tolower is undefined for negative char values.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Case is ignored, but the whole text must match: "Yes" is true, while "2" or " true" is false.
bool BooleanOf(const std::string& text) {
  static const std::set<std::string> kTrue = {"1", "true", "t", "yes", "y", "on"};
  return kTrue.count(Lower(text)) > 0;
}

// The entire text must be a decimal integer in range: "12" gives 12, but "12.5", "+5", an empty
// text or an overflowing number gives 0.
std::int64_t LongOf(const std::string& text) {
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Trailing characters make the result 0, as do infinities and NaN: "1.5" gives 1.5, while "1.5x"
// and "1e999" give 0.
double DoubleOf(const std::string& text) {
  if (text.empty()) return 0;
  char* end = nullptr;
  double value = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(value) ? value : 0;
}

// The device's clock, as the service stamps fetches.
std::uint64_t NowMillis() {
  // Converting a negative double to an unsigned integer is undefined, so times before zero become
  // 0.
  double seconds = Engine::Current().device().LocalNowSeconds();
  return seconds > 0 ? static_cast<std::uint64_t>(seconds * 1000.0) : 0;
}

}  // namespace

SimulatedRemoteConfig::SimulatedRemoteConfig(SimDelivery delivery) : scheduler_(delivery) {}

// Replaces the whole set of defaults, so keys absent from the new map are dropped. The values are
// in place before this returns; only the task's completion waits for the scheduler.
Task<void> SimulatedRemoteConfig::SetDefaults(const std::map<std::string, rc::DefaultValue>& defaults) {
  {
    std::lock_guard lock(mutex_);
    defaults_.clear();
    for (const auto& [key, value] : defaults) defaults_[key] = DefaultText(value);
  }
  TaskCompletionSource<void> source;
  scheduler_.Schedule(0, [source]() mutable { source.TrySetResult(); });
  return source.task();
}

// Both clocks are read at the call, so cache age and fetch time count from the start of the fetch,
// not its delivery. The scheduled callbacks lock mutex_ themselves and so must run after fetchLock
// is released.
Task<void> SimulatedRemoteConfig::Fetch(std::uint64_t cacheExpirationSeconds) {
  assert(Engine::IsMainThread() && "fetches are timed on the engine's clock");
  const double now = Engine::Current().clock().Now();
  const std::uint64_t nowMillis = NowMillis();
  TaskCompletionSource<void> source;
  std::lock_guard fetchLock(mutex_);
  cacheExpirations_.push_back(cacheExpirationSeconds);
  // With the last success at 100 s and an expiration of 3600, a fetch at 2000 s is 1900 s old and
  // uses the cache. An expiration of 0 goes past the cache, as the age is not below 0. Failed
  // fetches leave lastServerFetch_ alone, so they don't extend the cache.
  if (lastServerFetch_ && now - *lastServerFetch_ < static_cast<double>(cacheExpirationSeconds)) {
    scheduler_.Schedule(0, [this, source]() mutable {
      {
        std::lock_guard lock(mutex_);
        info_.lastFetchStatus = rc::LastFetchStatus::Success;
      }
      source.TrySetResult();
    });
    return source.task();
  }
  info_.lastFetchStatus = rc::LastFetchStatus::Pending;
  const bool offline = Engine::Current().device().reachability == NetworkReachability::NotReachable;
  // Being offline overrides the configured outcome. Outcome and server values are captured here,
  // so later setter calls don't affect a fetch already under way.
  SimFetchOutcome outcome = offline ? SimFetchOutcome::Error : outcome_;
  if (!offline && outcome != SimFetchOutcome::Throttled) ++serverFetchCount_;
  std::map<std::string, std::string> answer = server_;
  scheduler_.Schedule(fetchDuration_, [this, source, outcome, answer, now, nowMillis]() mutable {
    {
      std::lock_guard lock(mutex_);
      switch (outcome) {
        case SimFetchOutcome::Success:
          fetched_ = answer;
          // Marks values for Activate to take; the getters don't see them until then.
          fetchedUnactivated_ = true;
          lastServerFetch_ = now;
          info_.fetchTime = nowMillis;
          info_.lastFetchStatus = rc::LastFetchStatus::Success;
          info_.lastFetchFailureReason = rc::FetchFailureReason::Invalid;
          break;
        case SimFetchOutcome::Error:
          info_.lastFetchStatus = rc::LastFetchStatus::Failure;
          info_.lastFetchFailureReason = rc::FetchFailureReason::Error;
          break;
        case SimFetchOutcome::Throttled:
          info_.lastFetchStatus = rc::LastFetchStatus::Failure;
          info_.lastFetchFailureReason = rc::FetchFailureReason::Throttled;
          info_.throttledEndTime = nowMillis + kThrottleMillis;
          break;
      }
    }
    // The task is completed after the lock is released, so code that reacts to it can call back
    // into this object without blocking on mutex_. A throttled fetch also completes normally; only
    // GetInfo tells it from a success.
    if (outcome == SimFetchOutcome::Error) {
      source.TrySetException(std::make_exception_ptr(rc::FetchError("The server could not be reached.")));
    } else {
      source.TrySetResult();
    }
  });
  return source.task();
}

// Yields true only if the newly fetched values differ from the active ones. A second activation
// without a successful fetch between yields false. The active map is replaced whole, so a key the
// server dropped falls back to its default.
Task<bool> SimulatedRemoteConfig::Activate() {
  TaskCompletionSource<bool> source;
  scheduler_.Schedule(0, [this, source]() mutable {
    bool changed = false;
    {
      std::lock_guard lock(mutex_);
      if (fetchedUnactivated_) {
        changed = active_ != fetched_;
        active_ = fetched_;
        fetchedUnactivated_ = false;
      }
    }
    source.TrySetResult(changed);
  });
  return source.task();
}

rc::ConfigInfo SimulatedRemoteConfig::GetInfo() const {
  std::lock_guard lock(mutex_);
  return info_;
}

std::vector<std::string> SimulatedRemoteConfig::GetKeys() const {
  std::lock_guard lock(mutex_);
  // The set merges keys present in both maps and returns them sorted.
  std::set<std::string> keys;
  for (const auto& entry : active_) keys.insert(entry.first);
  for (const auto& entry : defaults_) keys.insert(entry.first);
  return {keys.begin(), keys.end()};
}

// An active value hides the default even when its text is empty or doesn't convert to the
// requested type.
std::optional<std::string> SimulatedRemoteConfig::Lookup(const std::string& key) const {
  std::lock_guard lock(mutex_);
  if (auto found = active_.find(key); found != active_.end()) return found->second;
  if (auto found = defaults_.find(key); found != defaults_.end()) return found->second;
  return std::nullopt;
}

bool SimulatedRemoteConfig::GetBoolean(const std::string& key) const { return BooleanOf(Lookup(key).value_or("")); }
std::int64_t SimulatedRemoteConfig::GetLong(const std::string& key) const { return LongOf(Lookup(key).value_or("")); }
double SimulatedRemoteConfig::GetDouble(const std::string& key) const { return DoubleOf(Lookup(key).value_or("")); }
std::string SimulatedRemoteConfig::GetString(const std::string& key) const { return Lookup(key).value_or(""); }

void SimulatedRemoteConfig::SetServerValue(const std::string& key, std::string value) {
  std::lock_guard lock(mutex_);
  server_[key] = std::move(value);
}

void SimulatedRemoteConfig::SetServerValues(std::map<std::string, std::string> values) {
  std::lock_guard lock(mutex_);
  server_ = std::move(values);
}

bool SimulatedRemoteConfig::LoadServerValues(const std::filesystem::path& file) {
  std::ifstream in(file);
  // With exceptions turned off, a parse failure gives a discarded value, which the next check
  // catches.
  nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
  if (!in.is_open() || document.is_discarded() || !document.is_object()) {
    Log::Warning("Remote values file " + file.string() + " is not a JSON object of values; it is ignored");
    return false;
  }
  // Values gather in a local map first, so one unsuitable entry leaves the server's values
  // untouched. Booleans and numbers keep their JSON text: true becomes "true" and 3 becomes "3".
  std::map<std::string, std::string> values;
  for (const auto& [key, value] : document.items()) {
    if (value.is_string()) {
      values[key] = value.get<std::string>();
    } else if (value.is_boolean() || value.is_number()) {
      values[key] = value.dump();
    } else {
      Log::Warning("Remote values file " + file.string() + ": the value of " + key + " is not a text, boolean or " +
                   "number; the file is ignored");
      return false;
    }
  }
  // SetServerValues takes the lock itself, so it must not be held here.
  SetServerValues(std::move(values));
  return true;
}

void SimulatedRemoteConfig::SetFetchOutcome(SimFetchOutcome outcome) {
  std::lock_guard lock(mutex_);
  outcome_ = outcome;
}

void SimulatedRemoteConfig::SetFetchDuration(double seconds) {
  std::lock_guard lock(mutex_);
  fetchDuration_ = seconds;
}

int SimulatedRemoteConfig::ServerFetchCount() const {
  std::lock_guard lock(mutex_);
  return serverFetchCount_;
}

std::vector<std::uint64_t> SimulatedRemoteConfig::FetchCacheExpirations() const {
  std::lock_guard lock(mutex_);
  return cacheExpirations_;
}

std::map<std::string, std::string> SimulatedRemoteConfig::Defaults() const {
  std::lock_guard lock(mutex_);
  return defaults_;
}
