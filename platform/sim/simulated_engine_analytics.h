/*
 * Holds the engine's analytics switches as plain flags next to a list of the calls that set them.
 * Getters read the flags and leave no trace in the list.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/sdk/engine_analytics.h"

// The engine's analytics switches, all on (user tracking not limited) until changed; every call is
// recorded in order, e.g. "SetAnalyticsEnabled(false)". Main thread only.
class SimulatedEngineAnalytics final : public EngineAnalytics {
 public:
  void SetAnalyticsEnabled(bool enabled) override;
  bool IsAnalyticsEnabled() const override { return analyticsEnabled_; }
  void SetDeviceStatsEnabled(bool enabled) override;
  bool IsDeviceStatsEnabled() const override { return deviceStatsEnabled_; }
  void SetInitializeOnStartup(bool initialize) override;
  bool InitializeOnStartup() const override { return initializeOnStartup_; }
  void SetLimitUserTracking(bool limit) override;
  bool LimitUserTracking() const override { return limitUserTracking_; }
  void SetPerformanceReportingEnabled(bool enabled) override;
  bool IsPerformanceReportingEnabled() const override { return performanceReportingEnabled_; }

  // This is the live list, not a copy: later setter calls grow it and may move its strings, so
  // copy it to compare before and after.
  const std::vector<std::string>& Calls() const { return calls_; }

 private:
  void Record(const char* call, bool value);

  bool analyticsEnabled_ = true;
  bool deviceStatsEnabled_ = true;
  bool initializeOnStartup_ = true;
  // The one switch that starts false, since here true means less tracking.
  bool limitUserTracking_ = false;
  bool performanceReportingEnabled_ = true;
  std::vector<std::string> calls_;
};
