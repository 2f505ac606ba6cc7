#include "platform/sim/android_device.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/device/java_bridge.h"
#include "platform/headless/headless_engine.h"
#include "tests/kit/test_services.h"

namespace {

JavaObject Vibrator() {
  JavaObject activity = JavaClass(kJavaPlayerClass).GetStatic<JavaObject>("currentActivity");
  return activity.Call<JavaObject>("getSystemService", std::string("vibrator"));
}

class AndroidDeviceTest : public ::testing::Test {
 protected:
  // A fresh engine on a phone of `apiLevel`, in place of the last one.
  AndroidDevice& UseDevice(int apiLevel) {
    headless.reset();
    EngineServices services = TestServices();
    auto owned = std::make_unique<AndroidDevice>(AndroidDevice::Settings{apiLevel, true, true});
    AndroidDevice& device = *owned;
    services.javaBridge = std::move(owned);
    headless = std::make_unique<HeadlessEngine>(std::move(services));
    return device;
  }

  std::unique_ptr<HeadlessEngine> headless;
};

TEST_F(AndroidDeviceTest, CallsAndroidWouldRejectRaiseJavaExceptions) {
  struct Case {
    const char* name;
    int apiLevel;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"VibrationEffect before API 26", 25, [] { JavaClass("android.os.VibrationEffect"); }},
      {"hasAmplitudeControl before API 26", 25, [] { Vibrator().Call<bool>("hasAmplitudeControl"); }},
      {"vibrate with an int duration", 33, [] { Vibrator().Call("vibrate", 100); }},
      {"vibrate with attributes before API 33", 32,
       [] {
         JavaClass effects("android.os.VibrationEffect");
         JavaClass attributes("android.os.VibrationAttributes");
         Vibrator().Call("vibrate", effects.CallStatic<JavaObject>("createOneShot", std::int64_t{10}, 1),
                         attributes.CallStatic<JavaObject>("createForUsage", 17));
       }},
      {"amplitude 0", 33,
       [] { JavaClass("android.os.VibrationEffect").CallStatic<JavaObject>("createOneShot", std::int64_t{10}, 0); }},
      {"a string read as an int", 33,
       [] { JavaClass("android.content.Context").GetStatic<std::int32_t>("VIBRATOR_SERVICE"); }},
      {"a call on null", 30,
       [] {
         JavaObject activity = JavaClass(kJavaPlayerClass).GetStatic<JavaObject>("currentActivity");
         activity.Call<JavaObject>("getSystemService", std::string("vibrator_manager")).Call("getDefaultVibrator");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseDevice(c.apiLevel);
    EXPECT_THROW(c.call(), JavaException);
  }
}

TEST_F(AndroidDeviceTest, RecordsFailedCallsToo) {
  AndroidDevice& device = UseDevice(25);
  EXPECT_THROW(Vibrator().Call<bool>("hasAmplitudeControl"), JavaException);
  ASSERT_FALSE(device.CallLog().empty());
  EXPECT_EQ(device.CallLog().back(), "vibrator.hasAmplitudeControl()");
  device.ClearCalls();
  EXPECT_TRUE(device.calls().empty());
}

}  // namespace
