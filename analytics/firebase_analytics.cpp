/*
 * Turns a named event and its property map into a Firebase Analytics call. LogEvent walks the map
 * once, building the typed parameter list and a readable log line side by side, and adds a second,
 * scaled parameter for a revenue entry. Nothing is sent until Initialize has set the channel user
 * property and raised _initialized on the instance that _instance refers to.
 */
#include "analytics/firebase_analytics.h"

#include <cctype>
#include <exception>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/number_chars.h"
#include "platform/sdk/firebase/analytics_sdk.h"
#include "platform/sdk/sdk.h"

namespace Velmora {

Ref<FirebaseAnalytics> FirebaseAnalytics::_instance;
const std::string FirebaseAnalytics::ParameterValue = firebase::analytics::kParameterValue;

namespace {

using firebase::analytics::Parameter;

template <class Number>
std::string NumberText(Number number) {
  char buffer[64];
  auto result = ToChars(buffer, buffer + sizeof buffer, number);
  return std::string(buffer, result.ptr);
}

// The text a value reads as in the log and as a text parameter; a missing value reads as empty.
std::string ValueText(const PropertyValue& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(int v) const { return std::to_string(v); }
    std::string operator()(float v) const { return NumberText(v); }
    std::string operator()(double v) const { return NumberText(v); }
    std::string operator()(const std::string& v) const { return v; }
    std::string operator()(bool v) const { return v ? "True" : "False"; }
  };
  return std::visit(Visitor{}, value);
}

// Numbers stay numeric: int widens to 64 bits and float to double. Bool, string and a missing
// value go out as text, so true arrives as "True" and a missing value as an empty string.
Parameter ToParameter(const std::string& key, const PropertyValue& value) {
  if (const int* v = std::get_if<int>(&value)) return Parameter(key, static_cast<std::int64_t>(*v));
  if (const float* v = std::get_if<float>(&value)) return Parameter(key, static_cast<double>(*v));
  if (const double* v = std::get_if<double>(&value)) return Parameter(key, *v);
  return Parameter(key, ValueText(value));
}

// The revenue amount as a number: the value itself when it is a double, else its text read as a number.
double RevenueAmount(const PropertyValue& value) {
  // Types other than double reach the number through their text form, so one parser covers them
  // all.
  if (const double* v = std::get_if<double>(&value)) return *v;
  const std::string text = ValueText(value);
  double amount = 0;
  auto result = FromChars(text.data(), text.data() + text.size(), amount);
  // The whole text must parse: "12.5" gives 12.5, while "12 USD", "True" and an empty text give 0.
  return result.ec == std::errc() && result.ptr == text.data() + text.size() ? amount : 0;
}

bool IsRevenueKey(const std::string& key) {
  static const std::string revenue = "revenue";
  if (key.size() != revenue.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(key[i])) != revenue[i]) return false;
  }
  return true;
}

}  // namespace

bool FirebaseAnalytics::IsInitialized() { return _instance && _instance->Initialized(); }

bool FirebaseAnalytics::Initialize() {
  if (_initialized) return false;
  Log::Info(TAGName() + " Initialize...");
  Sdk::Analytics().SetUserProperty("channel", "googleplay");
  _initialized = true;
  return true;
}

void FirebaseAnalytics::LogEvent(const std::string& name, const PropertyMap& datas) {
  if (!IsInitialized()) return;
  std::vector<Parameter> parameters;
  std::string text = name;
  for (const auto& [key, value] : datas) {
    parameters.push_back(ToParameter(key, value));
    if (IsRevenueKey(key)) {
      double amount = RevenueAmount(value);
      // The amount is taken as millionths of a currency unit: 2500000 becomes 2.5 under
      // ParameterValue, while the entry added above keeps its unscaled value. Zero and negative
      // amounts are not divided.
      if (amount > 0) amount /= 1000000.0;
      parameters.emplace_back(ParameterValue, amount);
    }
    text += " KEY-" + key + " VALUE-" + ValueText(value) + " | ";
  }
  Log::Info("Firebase LogEvent " + text);
  // A standard exception from the SDK ends here as a log line, so a failed send does not reach the
  // caller.
  try {
    auto& sdk = Sdk::Analytics();
    if (parameters.empty()) {
      sdk.LogEvent(name);
    } else {
      sdk.LogEvent(name, parameters);
    }
  } catch (const std::exception& error) {
    Log::Error(std::string("Firebase Error: ") + error.what());
  }
}

}  // namespace Velmora
