#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/device/java_bridge.h"

// One access to Java made through the bridge: a static field read or a method call.
struct JavaCallRecord {
  std::string target;  // class name, or the label of the object called
  std::string member;
  std::vector<JavaValue> args;
  bool isFieldRead = false;
};

// A simulated Android phone behind the Java bridge: the player activity, the vibrator services and the
// classes they need, as the Android version in the settings offers them. Every access is recorded so that
// tests can check the exact calls (the latest kKeptCalls of them, so that a long run's memory stays flat); a
// call Android would reject raises a JavaException.
class AndroidDevice final : public JavaBridge {
 public:
  struct Settings {
    int apiLevel = 33;
    bool hasVibrator = true;
    bool hasAmplitudeControl = true;
  };

  AndroidDevice() : AndroidDevice(Settings{}) {}
  explicit AndroidDevice(Settings settings);

  Settings settings;
  // The phone's motor: each vibration that Android would play, for its length in milliseconds (the page
  // hands it to the browser); none plays nothing.
  std::function<void(std::int64_t milliseconds)> motor;

  static constexpr std::size_t kKeptCalls = 1024;

  const std::vector<JavaCallRecord>& calls() const { return calls_; }
  // The calls as text, objects by their role: "android.os.Build$VERSION.SDK_INT", "vibrator.vibrate(100L)",
  // "currentActivity.getSystemService(\"vibrator\")", "vibrator.vibrate(effect, attributes)".
  std::vector<std::string> CallLog() const;
  void ClearCalls() { calls_.clear(); }

  JavaObject FindClass(const std::string& name) override;
  JavaValue GetStaticField(JavaObject javaClass, const std::string& field) override;
  JavaValue CallStaticMethod(JavaObject javaClass, const std::string& method,
                             const std::vector<JavaValue>& args) override;
  JavaValue CallMethod(JavaObject object, const std::string& method, const std::vector<JavaValue>& args) override;

 private:
  struct Object {
    std::string className;
    std::string label;
    std::int64_t milliseconds = 0;  // an effect's length
  };

  JavaObject NewObject(const std::string& className, const std::string& label);
  const Object& Lookup(JavaObject object) const;
  bool ClassAvailable(const std::string& name) const;
  JavaValue VibratorCall(const std::string& method, const std::vector<JavaValue>& args);
  void Record(JavaCallRecord call);
  void Vibrate(std::int64_t milliseconds);

  std::vector<Object> objects_;  // a reference's id is its index + 1
  std::map<std::string, JavaObject> classes_;
  // Effects and attributes are values: one object for each, however often they are made.
  std::map<std::pair<std::int64_t, std::int32_t>, JavaObject> effects_;
  std::map<std::int32_t, JavaObject> attributes_;
  std::vector<JavaCallRecord> calls_;
  JavaObject activity_;
  JavaObject vibrator_;
  JavaObject vibratorManager_;
  JavaObject defaultVibrator_;
};
