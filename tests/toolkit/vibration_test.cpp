/*
 * Checks which Java calls the vibration code makes on different Android versions and hardware.
 * Each case builds a simulated Android device, hands it to a headless engine as the Java bridge,
 * triggers one vibration and compares the device's call log with the expected list. The lists are
 * put together from shared opening parts and the calls that belong to the case, so order and
 * completeness are both checked.
 */
#include "toolkit/vibration.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_engine.h"
#include "platform/sim/android_device.h"
#include "tests/kit/test_services.h"

namespace Velmora {
namespace {

using Calls = std::vector<std::string>;

// Takes the head by value, so the shared constant lists stay unchanged when cases extend them, and
// sums of three lists can be chained.
Calls operator+(Calls head, const Calls& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// The order counts here: the version is read last, after the device has said that it has a
// vibrator. The "no vibrator" case relies on this and expects the list without its final entry.
const Calls kVibratorService = {
    "com.shiftstack.player.Player.currentActivity",  // looked up on first use
    "android.content.Context.VIBRATOR_SERVICE",
    "currentActivity.getSystemService(\"vibrator\")",
    "vibrator.hasVibrator()",
    "android.os.Build$VERSION.SDK_INT",
};
// Follows the service calls from API 31 on, where the vibrator is taken from the manager; the API
// 30 case goes without it.
const Calls kDefaultVibrator = {
    "android.content.Context.VIBRATOR_MANAGER_SERVICE",
    "currentActivity.getSystemService(\"vibrator_manager\")",
    "vibratorManager.getDefaultVibrator()",
};

struct Case {
  const char* name;
  int apiLevel;
  bool hasVibrator;
  bool hasAmplitudeControl;
  // Runs after the engine exists, since the call goes through that engine's Java bridge.
  std::function<void()> vibrate;
  Calls expected;
};

// Three version steps are covered: effects replace plain durations between API 25 and 30, the
// manager appears at 31, and usage attributes at 33 when the call is not legacy. For API 33 with
// trigger(200, 128, false) the log holds 5 service calls, 3 manager calls and 5 for the effect, 13
// in all. Without amplitude control the code falls back to a plain duration even on API 33.
TEST(VibrationTest, CallsTheRichestVibratorApiOfTheAndroidVersion) {
  const Case cases[] = {
      {"API 25: plain duration, amplitude control not asked", 25, true, true, [] { Vibration::trigger(true); },
       kVibratorService + Calls{"vibrator.vibrate(100L)"}},
      {"API 30 default amplitude: effect on the vibrator service", 30, true, true,
       [] { Vibration::trigger(200, -1, false); },
       kVibratorService + Calls{"vibrator.hasAmplitudeControl()", "android.os.VibrationEffect.DEFAULT_AMPLITUDE",
                                "android.os.VibrationEffect.createOneShot(200L, -1)", "vibrator.vibrate(effect)"}},
      {"API 31 light: weakest effect on the manager's default vibrator", 31, true, true,
       [] { Vibration::trigger(true); },
       kVibratorService + kDefaultVibrator +
           Calls{"defaultVibrator.hasAmplitudeControl()", "android.os.VibrationEffect.createOneShot(100L, 1)",
                 "defaultVibrator.vibrate(effect)"}},
      {"API 32 not legacy: still no attributes", 32, true, true, [] { Vibration::trigger(200, 128, false); },
       kVibratorService + kDefaultVibrator +
           Calls{"defaultVibrator.hasAmplitudeControl()", "android.os.VibrationEffect.createOneShot(200L, 128)",
                 "defaultVibrator.vibrate(effect)"}},
      {"API 33 not legacy: alarm usage attributes", 33, true, true, [] { Vibration::trigger(200, 128, false); },
       kVibratorService + kDefaultVibrator +
           Calls{"defaultVibrator.hasAmplitudeControl()", "android.os.VibrationEffect.createOneShot(200L, 128)",
                 "android.os.VibrationAttributes.USAGE_ALARM", "android.os.VibrationAttributes.createForUsage(17)",
                 "defaultVibrator.vibrate(effect, attributes)"}},
      {"API 33 trigger(false): legacy, default amplitude, no attributes", 33, true, true,
       [] { Vibration::trigger(false); },
       kVibratorService + kDefaultVibrator +
           Calls{"defaultVibrator.hasAmplitudeControl()", "android.os.VibrationEffect.DEFAULT_AMPLITUDE",
                 "android.os.VibrationEffect.createOneShot(100L, -1)", "defaultVibrator.vibrate(effect)"}},
      {"API 33 without amplitude control: plain duration", 33, true, false, [] { Vibration::trigger(200, 128, false); },
       kVibratorService + kDefaultVibrator +
           Calls{"defaultVibrator.hasAmplitudeControl()", "defaultVibrator.vibrate(200L)"}},
      {"no vibrator: stops after asking", 33, false, true, [] { Vibration::trigger(true); },
       Calls(kVibratorService.begin(), kVibratorService.end() - 1)},
      {"vibrator(50): the plain service",
       33,
       true,
       true,
       [] { Vibration::vibrator(50); },
       {"com.shiftstack.player.Player.currentActivity", "currentActivity.getSystemService(\"vibrator\")",
        "vibrator.vibrate(50L)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EngineServices services = TestServices();
    auto owned =
        std::make_unique<AndroidDevice>(AndroidDevice::Settings{c.apiLevel, c.hasVibrator, c.hasAmplitudeControl});
    // Taken before the pointer is moved away. The move passes on ownership and leaves the device
    // where it is, so the reference stays valid as long as the engine lives, which is to the end
    // of this round.
    AndroidDevice& device = *owned;
    services.javaBridge = std::move(owned);
    HeadlessEngine headless{std::move(services)};
    c.vibrate();
    // Each round has a new device and expects the activity lookup again, so a lookup cached in one
    // round must not carry over to the next.
    EXPECT_EQ(device.CallLog(), c.expected);
  }
}

TEST(VibrationTest, ErrorsOfTheJavaCallsReachTheCaller) {
  // The test services' phone is the simulated Android device of the default settings.
  HeadlessEngine headless{TestServices()};
  // An amplitude of 300 goes to the Java side unclamped, and the exception raised there must come
  // out of trigger instead of being swallowed.
  EXPECT_THROW(Vibration::trigger(100, 300, true), JavaException) << "Android rejects an amplitude above 255";
}

}  // namespace
}  // namespace Velmora
