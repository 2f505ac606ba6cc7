#pragma once

#include <cstddef>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/firebase/analytics_sdk.h"

struct SimLoggedEvent {
  std::string name;
  std::vector<firebase::analytics::Parameter> parameters;
  bool withParameters = false;  // sent through the call with a parameter list (which may be empty)

  // The first parameter of that name, or none.
  const firebase::analytics::Parameter* Find(std::string_view parameterName) const;
};

// Firebase Analytics that keeps the latest collected events (a ring of `eventCapacity`, oldest first) with
// their typed parameters for tests to read and, on the desktop, appends each as one JSON line to a file
// for a developer to watch. Events logged while
// collection is off are dropped, like the service does. Thread-safe.
class SimulatedFirebaseAnalytics final : public firebase::analytics::AnalyticsSdk {
 public:
  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, std::span<const firebase::analytics::Parameter> parameters) override;
  void SetUserProperty(const std::string& name, const std::string& value) override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;

  // A file that cannot be opened is logged; the events are still kept in memory.
  void SetEventFile(const std::filesystem::path& file);
  // Makes LogEvent raise std::runtime_error with this message (none: log normally again).
  void SetLogEventError(std::optional<std::string> message);

  static constexpr std::size_t kDefaultEventCapacity = 1024;
  // Keeps at most `capacity` events (at least one), dropping the oldest.
  void SetEventCapacity(std::size_t capacity);
  std::vector<SimLoggedEvent> Events() const;
  std::map<std::string, std::string> UserProperties() const;
  bool IsCollectionEnabled() const;
  std::vector<bool> CollectionSwitches() const;  // every setting made
  int DroppedCount() const;                      // events logged while collection was off
  void ClearEvents();

 private:
  void Record(SimLoggedEvent event);

  mutable std::mutex mutex_;
  std::deque<SimLoggedEvent> events_;
  std::size_t eventCapacity_ = kDefaultEventCapacity;
  std::map<std::string, std::string> userProperties_;
  bool collectionEnabled_ = true;
  std::vector<bool> collectionSwitches_;
  int dropped_ = 0;
  std::optional<std::string> logEventError_;
  std::ofstream eventFile_;
};
