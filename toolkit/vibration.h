#pragma once

#include <cstdint>

#include "platform/device/java_bridge.h"

namespace Velmora {

// Vibrates the phone through Android's vibrator service, with the richest call the device's Android
// version offers. Errors raised by the Java calls reach the caller.
class Vibration {
 public:
  // The handles are looked up once, on first use, and forgotten when the engine goes.
  static JavaClass playerClass;
  static JavaClass context;
  static JavaObject currentActivity;

  // The plain vibrator service, for `milliseconds`.
  static void vibrator(std::int64_t milliseconds);
  // 100 ms at the weakest amplitude when `light`, else at the device's default; never with usage attributes.
  static void trigger(bool light);
  // `amplitude` below 0 uses the device's default; `legacy` keeps alarm usage attributes off.
  static void trigger(std::int64_t milliseconds, int amplitude, bool legacy);

 private:
  static void EnsureHandles();
};

}  // namespace Velmora
