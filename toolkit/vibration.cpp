/*
 * Vibrates an Android device through Java calls. The public calls first make sure that the cached
 * class and activity handles exist, then ask the activity for the vibrator service. The detailed
 * trigger also checks that the device can vibrate and picks the Java call by API level and
 * amplitude support. The handles are shared static state, dropped on an engine reset and looked up
 * again on the next use.
 */
#include "toolkit/vibration.h"

#include <string>

#include "platform/scene/engine.h"

namespace Velmora {

JavaClass Vibration::playerClass;
JavaClass Vibration::context;
JavaObject Vibration::currentActivity;

namespace {

// Android API levels: 26 brought VibrationEffect, 31 brought VibratorManager, and vibrate takes
// VibrationAttributes only above 32.
constexpr int kVibrationEffectLevel = 26;
constexpr int kVibratorManagerLevel = 31;
constexpr int kLastLevelWithoutAttributes = 32;

bool handlesReady = false;

}  // namespace

void Vibration::EnsureHandles() {
  static const bool resetRegistered = [] {
    Engine::RegisterStaticReset([] {
      playerClass = context = JavaClass{};
      currentActivity = JavaObject{};
      // Cleared together with the handles; if it stayed true, the next call would use empty ones.
      handlesReady = false;
    });
    return true;
  }();
  (void)resetRegistered;
  if (handlesReady) return;
  playerClass = JavaClass(kJavaPlayerClass);
  context = JavaClass("android.content.Context");
  currentActivity = playerClass.GetStatic<JavaObject>("currentActivity");
  // Set last, so a lookup that throws is tried again on the next call.
  handlesReady = true;
}

void Vibration::vibrator(std::int64_t milliseconds) {
  EnsureHandles();
  JavaObject service = currentActivity.Call<JavaObject>("getSystemService", std::string("vibrator"));
  service.Call("vibrate", milliseconds);
}

// 1 is the lowest amplitude Android accepts; -1 is replaced by the default amplitude later.
void Vibration::trigger(bool light) { trigger(100, light ? 1 : -1, true); }

void Vibration::trigger(std::int64_t milliseconds, int amplitude, bool legacy) {
  EnsureHandles();
  JavaObject vibrator =
      currentActivity.Call<JavaObject>("getSystemService", context.GetStatic<std::string>("VIBRATOR_SERVICE"));
  if (!vibrator.Call<bool>("hasVibrator")) return;
  const int apiLevel = JavaClass("android.os.Build$VERSION").GetStatic<std::int32_t>("SDK_INT");
  if (apiLevel >= kVibratorManagerLevel) {
    JavaObject manager = currentActivity.Call<JavaObject>("getSystemService",
                                                          context.GetStatic<std::string>("VIBRATOR_MANAGER_SERVICE"));
    // From level 31 on, the service fetched first only answers hasVibrator; the manager's default
    // vibrator does the rest.
    vibrator = manager.Call<JavaObject>("getDefaultVibrator");
  }
  // The level is tested first because hasAmplitudeControl itself needs level 26. At level 25, or
  // without amplitude control, only the duration is used and the amplitude is ignored.
  if (apiLevel >= kVibrationEffectLevel && vibrator.Call<bool>("hasAmplitudeControl")) {
    JavaClass effectClass("android.os.VibrationEffect");
    if (amplitude < 0) amplitude = effectClass.GetStatic<std::int32_t>("DEFAULT_AMPLITUDE");
    JavaObject effect = effectClass.CallStatic<JavaObject>("createOneShot", milliseconds, std::int32_t{amplitude});
    if (apiLevel <= kLastLevelWithoutAttributes || legacy) {
      vibrator.Call("vibrate", effect);
    } else {
      JavaClass attributesClass("android.os.VibrationAttributes");
      JavaObject attributes = attributesClass.CallStatic<JavaObject>(
          "createForUsage", attributesClass.GetStatic<std::int32_t>("USAGE_ALARM"));
      vibrator.Call("vibrate", effect, attributes);
    }
  } else {
    vibrator.Call("vibrate", milliseconds);
  }
}

}  // namespace Velmora
