/*
 * Exercises a simulated Android phone through the same JavaClass and JavaObject calls that game
 * code would make. UseDevice puts a device of a chosen API level into a new headless engine as its
 * Java bridge, and the Java calls then reach that device without naming it. The tests look at
 * three results: the exception a call raises, the device's log of calls, and the lengths handed to
 * its motor callback. UseDevice therefore has to come before any Java call.
 */
#include "platform/sim/android_device.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/java_bridge.h"
#include "platform/headless/headless_engine.h"
#include "tests/kit/test_services.h"

namespace {

// Looks the vibrator up anew on each use, through the current activity, so the answer comes from
// the device installed at that moment. Keep no result across a UseDevice call.
JavaObject Vibrator() {
  JavaObject activity = JavaClass(kJavaPlayerClass).GetStatic<JavaObject>("currentActivity");
  return activity.Call<JavaObject>("getSystemService", std::string("vibrator"));
}

// Starts with no engine at all; a test gets one from UseDevice.
class AndroidDeviceTest : public ::testing::Test {
 protected:
  // A fresh engine on a phone of `apiLevel`, in place of the last one.
  AndroidDevice& UseDevice(int apiLevel) {
    // The old engine goes before the new one is built, so two never exist side by side.
    headless.reset();
    EngineServices services = TestServices();
    auto owned = std::make_unique<AndroidDevice>(AndroidDevice::Settings{apiLevel, true, true});
    // Taken before the move. Moving the unique_ptr leaves the device at its address, so the
    // reference holds until the next UseDevice or the end of the test.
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
    // Kept as a function because the Java calls may run only after UseDevice has installed the
    // row's device.
    std::function<void()> call;
  };
  // A Java duration is a long: the plain 100 is passed as an int and must be rejected, where
  // std::int64_t{100} is accepted in the motor test below.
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
         // On API 30 the lookup of this service is to give a null object, and calling a method on
         // that object has to raise the exception.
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
  // Guards back(), which is undefined on an empty log.
  ASSERT_FALSE(device.CallLog().empty());
  // The entry must be there although the call threw, so logging cannot wait for a call to succeed.
  EXPECT_EQ(device.CallLog().back(), "vibrator.hasAmplitudeControl()");
  device.ClearCalls();
  EXPECT_TRUE(device.calls().empty());
}

// The motor plays what Android would play, for as long as the call asked; a call Android rejects plays
// nothing.
TEST_F(AndroidDeviceTest, TheMotorPlaysEachVibrationForItsLength) {
  struct Case {
    const char* name;
    int apiLevel;
    bool hasVibrator;
    std::function<void()> call;
    // Milliseconds in the order played; an empty list means the motor must not run.
    std::vector<std::int64_t> played;
  };
  // Amplitude stays at 1 so that only the length varies. The rows capture this lambda by
  // reference, so it has to be declared before them and outlive them.
  const auto effect = [](std::int64_t milliseconds) {
    return JavaClass("android.os.VibrationEffect").CallStatic<JavaObject>("createOneShot", milliseconds, 1);
  };
  const Case cases[] = {
      {"a plain length", 25, true, [] { Vibrator().Call("vibrate", std::int64_t{100}); }, {100}},
      {"an effect", 30, true, [&] { Vibrator().Call("vibrate", effect(250)); }, {250}},
      {"an effect with attributes",
       33,
       true,
       [&] {
         JavaClass attributes("android.os.VibrationAttributes");
         Vibrator().Call("vibrate", effect(40), attributes.CallStatic<JavaObject>("createForUsage", 17));
       },
       {40}},
      {"two effects of one length",
       33,
       true,
       [&] {
         // Both calls pass equal effects, which the device makes once and shares. The motor must
         // still play 60 twice, once per call rather than once per effect.
         Vibrator().Call("vibrate", effect(60));
         Vibrator().Call("vibrate", effect(60));
       },
       {60, 60}},
      {"a length of 0", 33, true, [] { Vibrator().Call("vibrate", std::int64_t{0}); }, {}},
      {"no vibrator", 33, false, [] { Vibrator().Call("vibrate", std::int64_t{100}); }, {}},
      {"a rejected call",
       32,
       true,
       [&] {
         JavaClass attributes("android.os.VibrationAttributes");
         // Catching the exception inside the row lets the loop go on to compare the played
         // lengths, which must be empty.
         EXPECT_THROW(Vibrator().Call("vibrate", effect(40), attributes.CallStatic<JavaObject>("createForUsage", 17)),
                      JavaException);
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AndroidDevice& device = UseDevice(c.apiLevel);
    // Set after the engine was built, so the device has to read this setting when the call
    // arrives, not at construction.
    device.settings.hasVibrator = c.hasVibrator;
    std::vector<std::int64_t> played;
    // Writes into a vector of this loop pass, so the callback must not run after the pass ends;
    // the next UseDevice replaces the device that holds it.
    device.motor = [&](std::int64_t milliseconds) { played.push_back(milliseconds); };
    c.call();
    EXPECT_EQ(played, c.played);
  }
}

// A long run vibrates thousands of times: its effects are values made once each, and the call log keeps
// only the latest calls.
TEST_F(AndroidDeviceTest, ALongRunKeepsItsMemoryFlat) {
  AndroidDevice& device = UseDevice(33);
  JavaClass effects("android.os.VibrationEffect");
  const JavaObject first = effects.CallStatic<JavaObject>("createOneShot", std::int64_t{100}, 1);
  // Equal length and amplitude must give an equal object; the next two lines change one of the
  // values at a time and must get a different one.
  EXPECT_EQ(effects.CallStatic<JavaObject>("createOneShot", std::int64_t{100}, 1), first);
  EXPECT_NE(effects.CallStatic<JavaObject>("createOneShot", std::int64_t{100}, 2), first);
  EXPECT_NE(effects.CallStatic<JavaObject>("createOneShot", std::int64_t{200}, 1), first);
  // Sends 3000 different lengths, so the log has to discard old entries to stay within kKeptCalls.
  for (std::int64_t i = 1; i <= 3000; ++i) Vibrator().Call("vibrate", i);
  EXPECT_LE(device.calls().size(), AndroidDevice::kKeptCalls);
  ASSERT_FALSE(device.CallLog().empty());
  // The L marks a Java long, which tells this call from one with an int in the log.
  EXPECT_EQ(device.CallLog().back(), "vibrator.vibrate(3000L)") << "the latest call is kept";
}

}  // namespace
