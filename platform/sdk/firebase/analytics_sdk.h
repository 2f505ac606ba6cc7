#pragma once

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <variant>

// Firebase Analytics: events with typed parameters, user properties and the collection switch.
// Calls may come from any thread; sending happens in the background and reports nothing back.
namespace firebase::analytics {

// The standard parameter that carries an event's value in currency units.
inline constexpr char kParameterValue[] = "value";

// One event parameter: a name with a 64-bit integer, a 64-bit float or a text. Booleans have no kind of
// their own in the SDK, so they are refused here rather than silently sent as integers.
struct Parameter {
  using Value = std::variant<std::int64_t, double, std::string>;

  template <class T>
  requires(std::integral<T> && !std::same_as<T, bool>) Parameter(std::string parameterName, T number)
      : name(std::move(parameterName)), value(static_cast<std::int64_t>(number)) {}
  template <std::floating_point T>
  Parameter(std::string parameterName, T number) : name(std::move(parameterName)), value(static_cast<double>(number)) {}
  Parameter(std::string parameterName, std::string text) : name(std::move(parameterName)), value(std::move(text)) {}
  Parameter(std::string parameterName, const char* text) : name(std::move(parameterName)), value(std::string(text)) {}

  bool operator==(const Parameter&) const = default;

  std::string name;
  Value value;
};

class AnalyticsSdk {
 public:
  virtual ~AnalyticsSdk() = default;
  virtual void LogEvent(const std::string& name) = 0;
  virtual void LogEvent(const std::string& name, std::span<const Parameter> parameters) = 0;
  virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
  // Off: events are no longer collected (or sent) until it is switched on again.
  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
};

}  // namespace firebase::analytics
