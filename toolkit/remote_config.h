#pragma once

#include <string>
#include <utility>

namespace Velmora {

// The local default of one remote-configuration key.
struct RemoteConfig {
  RemoteConfig() = default;
  // "boolean" with "True" or "False".
  RemoteConfig(std::string _configName, bool _configValue, bool _predefine);
  // "double" with the number's shortest text; a float gives its own ("0.1"), not that of the double it
  // widens to.
  RemoteConfig(std::string _configName, double _configValue, bool _predefine);
  RemoteConfig(std::string _configName, float _configValue, bool _predefine);
  // "string", stored unchanged.
  RemoteConfig(std::string _configName, std::string _configValue, bool _predefine);
  RemoteConfig(std::string _configName, const char* _configValue, bool _predefine)
      : RemoteConfig(std::move(_configName), std::string(_configValue), _predefine) {}

  std::string configType;
  std::string configName;
  std::string configValue;
  bool predefine = false;
};

}  // namespace Velmora
