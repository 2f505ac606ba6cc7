/*
 * Defines the static state with no token mapping loaded; Initialize writes a log line and leaves
 * _initialized false, and LogEvent discards its arguments.
 */
#include "analytics/adjust_analytics.h"

#include "platform/core/log.h"

namespace Velmora {

bool AdjustAnalytics::_initialized = false;
std::optional<AdjustInfo> AdjustAnalytics::adjustinfo;
std::map<std::string, std::string> AdjustAnalytics::_events;

void AdjustAnalytics::Initialize() { Log::Info("AdjustAnalytics Initialize..."); }

void AdjustAnalytics::LogEvent(const std::string& /*name*/, const PropertyMap& /*parameters*/) {}

}  // namespace Velmora
