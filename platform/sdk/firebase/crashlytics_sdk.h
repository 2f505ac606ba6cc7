#pragma once

// Firebase Crashlytics: only its collection switch is used.
namespace firebase::crashlytics {

class CrashlyticsSdk {
 public:
  virtual ~CrashlyticsSdk() = default;
  virtual void SetCrashlyticsCollectionEnabled(bool enabled) = 0;
  virtual bool IsCrashlyticsCollectionEnabled() const = 0;
};

}  // namespace firebase::crashlytics
