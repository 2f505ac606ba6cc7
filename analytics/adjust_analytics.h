#pragma once

#include <map>
#include <optional>
#include <string>

#include "toolkit/adjust_info.h"
#include "toolkit/property_map.h"

namespace Velmora {

// The Adjust event-token mapping of the settings. This build sends nothing to Adjust and nothing starts it.
class AdjustAnalytics {
 public:
  static bool _initialized;
  static std::optional<AdjustInfo> adjustinfo;
  static std::map<std::string, std::string> _events;

  static void Initialize();
  static void LogEvent(const std::string& name, const PropertyMap& parameters);
};

}  // namespace Velmora
