#pragma once

// The engine's own analytics service and performance reporting, which an app may switch off.
class EngineAnalytics {
 public:
  virtual ~EngineAnalytics() = default;

  virtual void SetAnalyticsEnabled(bool enabled) = 0;
  virtual bool IsAnalyticsEnabled() const = 0;
  virtual void SetDeviceStatsEnabled(bool enabled) = 0;
  virtual bool IsDeviceStatsEnabled() const = 0;
  virtual void SetInitializeOnStartup(bool initialize) = 0;
  virtual bool InitializeOnStartup() const = 0;
  virtual void SetLimitUserTracking(bool limit) = 0;
  virtual bool LimitUserTracking() const = 0;
  virtual void SetPerformanceReportingEnabled(bool enabled) = 0;
  virtual bool IsPerformanceReportingEnabled() const = 0;
};
