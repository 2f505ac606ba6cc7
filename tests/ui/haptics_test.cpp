/*
 * Plays on a simulated Android phone and checks which events make it buzz. Two records are
 * compared: the milliseconds the motor ran, and the Java calls that asked for it. A separate test
 * puts a bridge that throws in the phone's place and expects the haptics calls to return normally,
 * with a line in the log.
 */
#include "ui/haptics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/device/java_bridge.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/engine.h"
#include "platform/sim/android_device.h"
#include "tests/kit/game_fixture.h"
#include "tests/kit/test_services.h"
#include "ui/device_switch.h"
#include "ui/popup_controller.h"

namespace {

// The authored game on the simulated phone, its motor recorded.
class HapticsTest : public ::testing::Test {
 protected:
  // A cast to a reference throws std::bad_cast when the type is wrong, so a test cannot go on with
  // a bridge that is not the simulated phone.
  HapticsTest() : phone(dynamic_cast<AndroidDevice&>(Engine::Current().javaBridge())) {
    phone.motor = [this](std::int64_t milliseconds) { buzzes.push_back(milliseconds); };
  }
  // A block pushed on past the left wall, and let go.
  void PushAgainstTheWall() {
    // The block starts at column 3 with three free cells on its left; a drag of ten columns asks
    // for more than the row has.
    game.SetUpBoard({"...<>..."});
    game.Drag({3, 0}, {-7, 0});
  }
  std::vector<std::string> Vibrations() const {
    std::vector<std::string> calls;
    for (const std::string& call : phone.CallLog()) {
      // rfind with position 0 is a prefix test. createOneShot is looked for anywhere in the call,
      // as the class name stands before it.
      if (call.rfind("vibrator.vibrate", 0) == 0 || call.rfind("defaultVibrator.vibrate", 0) == 0 ||
          call.find("createOneShot") != std::string::npos) {
        calls.push_back(call);
      }
    }
    return calls;
  }

  // Members are built in this order: game has to come before phone, which is taken from the
  // current engine.
  CapturedLog log;
  GameFixture game;
  AndroidDevice& phone;
  std::vector<std::int64_t> buzzes;
};

TEST_F(HapticsTest, ARefusedPushBuzzesLightlyAndAGameOverFully) {
  PushAgainstTheWall();
  EXPECT_EQ(buzzes, (std::vector<std::int64_t>{100}));
  EXPECT_EQ(Vibrations(), (std::vector<std::string>{"android.os.VibrationEffect.createOneShot(100L, 1)",
                                                    "defaultVibrator.vibrate(effect)"}))
      << "the toolkit's light buzz";
  // This empties the call log only. buzzes keeps growing, so below it holds both runs of 100 ms
  // while Vibrations() shows just the second request.
  phone.ClearCalls();
  PopupController::instance->OnEventGameEnd();
  EXPECT_EQ(buzzes, (std::vector<std::int64_t>{100, 100}));
  EXPECT_EQ(Vibrations(), (std::vector<std::string>{"android.os.VibrationEffect.createOneShot(100L, -1)",
                                                    "defaultVibrator.vibrate(effect)"}))
      << "at the phone's own strength";
}

TEST_F(HapticsTest, AMoveThatLandsDoesNotBuzz) {
  game.SetUpBoard({"...<>..."});
  // The cell to the right is free, so this push is a move and not a refusal.
  game.Drag({3, 0}, {1, 0});
  EXPECT_TRUE(buzzes.empty());
}

TEST_F(HapticsTest, SwitchedOffNothingReachesThePhone) {
  DeviceSwitches::Set(DeviceSwitch::Vibration, false);
  PushAgainstTheWall();
  PopupController::instance->OnEventGameEnd();
  EXPECT_TRUE(buzzes.empty());
  EXPECT_TRUE(Vibrations().empty());
}

// A phone without the vibrator service: every call through the bridge fails.
class RefusingPhone final : public JavaBridge {
 public:
  JavaObject FindClass(const std::string& name) override { throw JavaException("no class " + name); }
  JavaValue GetStaticField(JavaObject, const std::string& field) override { throw JavaException(field); }
  JavaValue CallStaticMethod(JavaObject, const std::string& method, const std::vector<JavaValue>&) override {
    throw JavaException(method);
  }
  JavaValue CallMethod(JavaObject, const std::string& method, const std::vector<JavaValue>&) override {
    throw JavaException(method);
  }
};

TEST(HapticsRefusedTest, APhoneThatRefusesIsLoggedAndTheGameGoesOn) {
  CapturedLog log;
  EngineServices services = TestServices();
  services.javaBridge = std::make_unique<RefusingPhone>();
  HeadlessEngine headless(std::move(services));
  EXPECT_NO_THROW(Haptics::RefusedPush());
  EXPECT_NO_THROW(Haptics::GameOver());
  // One line for each of the two calls: the second failure is logged like the first.
  EXPECT_EQ(log.Count("no vibration: "), 2);
}

}  // namespace
