/*
 * Each setter stores its switch and then passes its own name and the value to Record, which adds
 * one line of text to the call list.
 */
#include "platform/sim/simulated_engine_analytics.h"

void SimulatedEngineAnalytics::Record(const char* call, bool value) {
  // Setting a switch to the value it already has is recorded too. The std::string comes first
  // because + cannot join two C strings.
  calls_.push_back(std::string(call) + (value ? "(true)" : "(false)"));
}

void SimulatedEngineAnalytics::SetAnalyticsEnabled(bool enabled) {
  analyticsEnabled_ = enabled;
  Record("SetAnalyticsEnabled", enabled);
}

void SimulatedEngineAnalytics::SetDeviceStatsEnabled(bool enabled) {
  deviceStatsEnabled_ = enabled;
  Record("SetDeviceStatsEnabled", enabled);
}

void SimulatedEngineAnalytics::SetInitializeOnStartup(bool initialize) {
  initializeOnStartup_ = initialize;
  Record("SetInitializeOnStartup", initialize);
}

void SimulatedEngineAnalytics::SetLimitUserTracking(bool limit) {
  limitUserTracking_ = limit;
  Record("SetLimitUserTracking", limit);
}

void SimulatedEngineAnalytics::SetPerformanceReportingEnabled(bool enabled) {
  performanceReportingEnabled_ = enabled;
  Record("SetPerformanceReportingEnabled", enabled);
}
