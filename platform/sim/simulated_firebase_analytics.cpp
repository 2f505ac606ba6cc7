/*
 * Both LogEvent calls end in Record, which under one mutex raises the set error, counts a drop, or
 * writes the event to the file and keeps it in a bounded queue. The setters steer which of these
 * happens, and the getters return copies taken under the same mutex.
 */
#include "platform/sim/simulated_firebase_analytics.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>
#include <variant>

#include "platform/core/log.h"

namespace {

// An event "level_up" with level 3 becomes {"event":"level_up","parameters":{"level":3}}. The
// ordered JSON type keeps the parameters as logged; a repeated name keeps only its last value.
nlohmann::ordered_json EventLine(const SimLoggedEvent& event) {
  nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
  for (const auto& parameter : event.parameters) {
    std::visit([&](const auto& value) { parameters[parameter.name] = value; }, parameter.value);
  }
  return {{"event", event.name}, {"parameters", parameters}};
}

}  // namespace

// The pointer leads into this event's own list. Events() returns copies, so hold on to that vector
// while the pointer is in use.
const firebase::analytics::Parameter* SimLoggedEvent::Find(std::string_view parameterName) const {
  for (const auto& parameter : parameters) {
    if (parameter.name == parameterName) return &parameter;
  }
  return nullptr;
}

void SimulatedFirebaseAnalytics::LogEvent(const std::string& name) { Record({name, {}, false}); }

void SimulatedFirebaseAnalytics::LogEvent(const std::string& name,
                                          std::span<const firebase::analytics::Parameter> parameters) {
  Record({name, {parameters.begin(), parameters.end()}, true});
}

void SimulatedFirebaseAnalytics::Record(SimLoggedEvent event) {
  std::lock_guard lock(mutex_);
  // Checked before the collection switch, so a failing call is neither counted as dropped nor
  // written or kept.
  if (logEventError_) throw std::runtime_error(*logEventError_);
  if (!collectionEnabled_) {
    ++dropped_;
    return;
  }
  if (eventFile_.is_open()) {
    // Invalid UTF-8 is replaced, where the default handler would throw. The -1 keeps the JSON on a
    // single line.
    eventFile_ << EventLine(event).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    eventFile_.flush();
  }
  while (events_.size() >= eventCapacity_) events_.pop_front();
  events_.push_back(std::move(event));
}

void SimulatedFirebaseAnalytics::SetEventCapacity(std::size_t capacity) {
  std::lock_guard lock(mutex_);
  // At least one, because with a capacity of 0 the loop in Record would go on popping an empty
  // queue.
  eventCapacity_ = capacity == 0 ? 1 : capacity;
  while (events_.size() > eventCapacity_) events_.pop_front();
}

void SimulatedFirebaseAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
  std::lock_guard lock(mutex_);
  userProperties_[name] = value;
}

void SimulatedFirebaseAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
  std::lock_guard lock(mutex_);
  collectionEnabled_ = enabled;
  collectionSwitches_.push_back(enabled);
}

void SimulatedFirebaseAnalytics::SetEventFile(const std::filesystem::path& file) {
  std::lock_guard lock(mutex_);
  // A stream that still has a file open cannot open another. With none open, close only sets the
  // fail state, which a successful open clears.
  eventFile_.close();
  // A failure here needs no report of its own: the open below then fails and is logged.
  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  eventFile_.open(file, std::ios::app);
  if (!eventFile_.is_open()) {
    Log::Warning("Analytics event file " + file.string() + " cannot be opened; events are kept in memory only");
  }
}

void SimulatedFirebaseAnalytics::SetLogEventError(std::optional<std::string> message) {
  std::lock_guard lock(mutex_);
  logEventError_ = std::move(message);
}

std::vector<SimLoggedEvent> SimulatedFirebaseAnalytics::Events() const {
  std::lock_guard lock(mutex_);
  return {events_.begin(), events_.end()};
}

std::map<std::string, std::string> SimulatedFirebaseAnalytics::UserProperties() const {
  std::lock_guard lock(mutex_);
  return userProperties_;
}

bool SimulatedFirebaseAnalytics::IsCollectionEnabled() const {
  std::lock_guard lock(mutex_);
  return collectionEnabled_;
}

std::vector<bool> SimulatedFirebaseAnalytics::CollectionSwitches() const {
  std::lock_guard lock(mutex_);
  return collectionSwitches_;
}

int SimulatedFirebaseAnalytics::DroppedCount() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

// Empties only the queue; the dropped count, the user properties and the file stay.
void SimulatedFirebaseAnalytics::ClearEvents() {
  std::lock_guard lock(mutex_);
  events_.clear();
}
