/*
 * Turns a typed default value into text: the constructor chosen by the argument's type fixes the
 * type label, and the value is stored as a string beside its key and flag.
 */
#include "toolkit/remote_config.h"

#include <string>
#include <utility>

#include "platform/core/number_chars.h"

namespace Velmora {

RemoteConfig::RemoteConfig(std::string _configName, bool _configValue, bool _predefine)
    : configType("boolean"),
      configName(std::move(_configName)),
      configValue(_configValue ? "True" : "False"),
      predefine(_predefine) {}

namespace {

// Instantiated separately for float and double, so a float is converted at its own precision.
template <class Number>
std::string ShortestText(Number value) {
  char text[32];
  auto [end, error] = ToChars(text, text + sizeof text, value);
  // A failed conversion gives an empty string, because the range then ends where it starts.
  return std::string(text, error == std::errc() ? end : text);
}

}  // namespace

RemoteConfig::RemoteConfig(std::string _configName, double _configValue, bool _predefine)
    : configType("double"),
      configName(std::move(_configName)),
      configValue(ShortestText(_configValue)),
      predefine(_predefine) {}

RemoteConfig::RemoteConfig(std::string _configName, float _configValue, bool _predefine)
    : configType("double"),
      configName(std::move(_configName)),
      configValue(ShortestText(_configValue)),
      predefine(_predefine) {}

RemoteConfig::RemoteConfig(std::string _configName, std::string _configValue, bool _predefine)
    : configType("string"),
      configName(std::move(_configName)),
      configValue(std::move(_configValue)),
      predefine(_predefine) {}

}  // namespace Velmora
