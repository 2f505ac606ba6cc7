/*
 * Answers Java calls from an in-memory table of objects, choosing what exists by the API level in
 * the settings. A caller gets a class from FindClass or the activity from a static field, then
 * passes such references back to reach services, effects and the vibrator. Each access first
 * resolves its reference through Lookup, then is recorded, and only then is matched by class,
 * member and argument types, so a rejected call still appears in the log. Vibrations that pass
 * these checks end in the motor callback.
 */
#include "platform/sim/android_device.h"

#include <sstream>

namespace {

constexpr char kContext[] = "android.content.Context";
constexpr char kBuildVersion[] = "android.os.Build$VERSION";
constexpr char kVibrationEffect[] = "android.os.VibrationEffect";
constexpr char kVibrationAttributes[] = "android.os.VibrationAttributes";
constexpr char kVibrator[] = "android.os.Vibrator";
constexpr char kVibratorManager[] = "android.os.VibratorManager";
constexpr char kActivity[] = "com.shiftstack.player.PlayerActivity";

// Android's values of the constants the toolkit reads.
constexpr std::int32_t kDefaultAmplitude = -1;
constexpr std::int32_t kUsageAlarm = 17;
// The first API level that has each feature. The checks use >=, so level 26 itself already offers
// VibrationEffect while 25 does not.
constexpr int kFirstVibrationEffectLevel = 26;
constexpr int kFirstVibrationAttributesLevel = 30;
constexpr int kFirstVibratorManagerLevel = 31;
constexpr int kFirstVibrateWithAttributesLevel = 33;

// True when the arguments match these types exactly in number and order, with no conversion: a
// 32-bit 100 does not pass for a 64-bit one, just as Java's int and long pick different overloads.
// The size check comes first because the fold indexes args without a bound check.
template <class... Kinds>
bool Takes(const std::vector<JavaValue>& args) {
  if (args.size() != sizeof...(Kinds)) return false;
  std::size_t i = 0;
  return (std::holds_alternative<Kinds>(args[i++]) && ...);
}

// Marked noreturn so that methods with a result can end with this call when nothing matched.
[[noreturn]] void NoSuchMethod(const std::string& className, const std::string& method) {
  throw JavaException("java.lang.NoSuchMethodError: " + className + "." + method);
}

}  // namespace

// The vibrator manager is made at every API level; getSystemService decides whether it can be
// reached. The two vibrators behave alike, and their different labels let the log show by which
// route one was obtained.
AndroidDevice::AndroidDevice(Settings initial) : settings(initial) {
  activity_ = NewObject(kActivity, "currentActivity");
  vibrator_ = NewObject(kVibrator, "vibrator");
  vibratorManager_ = NewObject(kVibratorManager, "vibratorManager");
  defaultVibrator_ = NewObject(kVibrator, "defaultVibrator");
}

std::vector<std::string> AndroidDevice::CallLog() const {
  std::vector<std::string> log;
  for (const JavaCallRecord& call : calls_) {
    std::ostringstream out;
    out << call.target << "." << call.member;
    if (!call.isFieldRead) {
      out << "(";
      for (std::size_t i = 0; i < call.args.size(); ++i) {
        if (i > 0) out << ", ";
        std::visit(
            [&](const auto& value) {
              using V = std::decay_t<decltype(value)>;
              if constexpr (std::is_same_v<V, std::monostate>) {
                out << "null";
              } else if constexpr (std::is_same_v<V, bool>) {
                out << (value ? "true" : "false");
              } else if constexpr (std::is_same_v<V, std::int64_t>) {
                // The suffix keeps a long apart from an int in the log: 100L against 100.
                out << value << "L";
              } else if constexpr (std::is_same_v<V, std::string>) {
                out << '"' << value << '"';
              } else if constexpr (std::is_same_v<V, JavaObject>) {
                // Objects are shown by their role on the device.
                out << (value.IsNull() ? std::string("null") : Lookup(value).label);
              } else {
                out << value;
              }
            },
            call.args[i]);
      }
      out << ")";
    }
    log.push_back(out.str());
  }
  return log;
}

// At 1024 records the oldest 512 go before the new one is added, leaving 513. Erasing one record
// per call instead would shift the whole vector each time.
void AndroidDevice::Record(JavaCallRecord call) {
  // Dropped by halves, so that recording stays cheap.
  if (calls_.size() >= kKeptCalls) calls_.erase(calls_.begin(), calls_.begin() + kKeptCalls / 2);
  calls_.push_back(std::move(call));
}

// Without a motor or a vibrator the call still succeeds and stays recorded; only the playing is
// skipped.
void AndroidDevice::Vibrate(std::int64_t milliseconds) {
  if (motor && settings.hasVibrator) motor(milliseconds);
}

// The id is the size after the push, so the first object gets 1. Objects are never removed, which
// keeps every id valid for the device's life.
JavaObject AndroidDevice::NewObject(const std::string& className, const std::string& label) {
  objects_.push_back({className, label});
  return JavaObject(objects_.size());
}

// The reference returned lasts only until the next NewObject, which may move the vector's items.
const AndroidDevice::Object& AndroidDevice::Lookup(JavaObject object) const {
  if (object.IsNull() || object.id() > objects_.size()) {
    throw JavaException("java.lang.NullPointerException: not a live object reference");
  }
  return objects_[static_cast<std::size_t>(object.id() - 1)];
}

// The vibrator, its manager and the activity are not found by name here; callers reach them
// through currentActivity and its services.
bool AndroidDevice::ClassAvailable(const std::string& name) const {
  if (name == kJavaPlayerClass || name == kContext || name == kBuildVersion) return true;
  if (name == kVibrationEffect) return settings.apiLevel >= kFirstVibrationEffectLevel;
  if (name == kVibrationAttributes) return settings.apiLevel >= kFirstVibrationAttributesLevel;
  return false;
}

JavaObject AndroidDevice::FindClass(const std::string& name) {
  // Checked before the cache, so a class found earlier is refused once the settings drop below its
  // level.
  if (!ClassAvailable(name)) throw JavaException("java.lang.ClassNotFoundException: " + name);
  auto found = classes_.find(name);
  if (found != classes_.end()) return found->second;
  // A class handle carries the class's own name, by which the static accessors recognise it.
  JavaObject handle = NewObject(name, name);
  classes_.emplace(name, handle);
  return handle;
}

JavaValue AndroidDevice::GetStaticField(JavaObject javaClass, const std::string& field) {
  const std::string className = Lookup(javaClass).className;
  Record({className, field, {}, true});
  if (className == kJavaPlayerClass && field == "currentActivity") return activity_;
  if (className == kContext && field == "VIBRATOR_SERVICE") return std::string("vibrator");
  // Below level 31 this falls through to the NoSuchFieldError at the end.
  if (className == kContext && field == "VIBRATOR_MANAGER_SERVICE" && settings.apiLevel >= kFirstVibratorManagerLevel) {
    return std::string("vibrator_manager");
  }
  if (className == kBuildVersion && field == "SDK_INT") return std::int32_t{settings.apiLevel};
  if (className == kVibrationEffect && field == "DEFAULT_AMPLITUDE") return kDefaultAmplitude;
  if (className == kVibrationAttributes && field == "USAGE_ALARM") return kUsageAlarm;
  throw JavaException("java.lang.NoSuchFieldError: " + className + "." + field);
}

JavaValue AndroidDevice::CallStaticMethod(JavaObject javaClass, const std::string& method,
                                          const std::vector<JavaValue>& args) {
  const std::string className = Lookup(javaClass).className;
  Record({className, method, args, false});
  if (className == kVibrationEffect && method == "createOneShot" && Takes<std::int64_t, std::int32_t>(args)) {
    std::int64_t milliseconds = std::get<std::int64_t>(args[0]);
    std::int32_t amplitude = std::get<std::int32_t>(args[1]);
    if (milliseconds <= 0) throw JavaException("java.lang.IllegalArgumentException: timings must be positive");
    // Of the values around the range, -1, 1 and 255 pass, while 0 and 256 throw.
    if (amplitude != kDefaultAmplitude && (amplitude < 1 || amplitude > 255)) {
      throw JavaException(
          "java.lang.IllegalArgumentException: amplitude must either be DEFAULT_AMPLITUDE, or between 1 and 255");
    }
    // Length and amplitude together form the key, so (100, -1) and (100, 255) are two effects,
    // while repeating either returns the same object and objects_ does not grow.
    auto [effect, made] = effects_.try_emplace({milliseconds, amplitude});
    if (made) {
      effect->second = NewObject(kVibrationEffect, "effect");
      // NewObject has just appended the effect, so it is the last item; creating another object in
      // between would give the length to the wrong one.
      objects_.back().milliseconds = milliseconds;
    }
    return effect->second;
  }
  if (className == kVibrationAttributes && method == "createForUsage" && Takes<std::int32_t>(args)) {
    auto [attributes, made] = attributes_.try_emplace(std::get<std::int32_t>(args[0]));
    if (made) attributes->second = NewObject(kVibrationAttributes, "attributes");
    return attributes->second;
  }
  NoSuchMethod(className, method);
}

// The target is copied, so it stays usable whatever is added to objects_. The record takes its
// label, while the matching goes by its class.
JavaValue AndroidDevice::CallMethod(JavaObject object, const std::string& method, const std::vector<JavaValue>& args) {
  const Object target = Lookup(object);
  Record({target.label, method, args, false});
  if (target.className == kActivity && method == "getSystemService" && Takes<std::string>(args)) {
    const std::string& service = std::get<std::string>(args[0]);
    if (service == "vibrator") return vibrator_;
    if (service == "vibrator_manager" && settings.apiLevel >= kFirstVibratorManagerLevel) return vibratorManager_;
    // An unknown service, or the manager below level 31, gives a null reference and no exception.
    return JavaObject{};
  }
  // Sends the task to the background without ending it; Android answers whether it moved.
  if (target.className == kActivity && method == "moveTaskToBack" && Takes<bool>(args)) return true;
  if (target.className == kVibratorManager && method == "getDefaultVibrator" && args.empty()) return defaultVibrator_;
  if (target.className == kVibrator) return VibratorCall(method, args);
  NoSuchMethod(target.className, method);
}

JavaValue AndroidDevice::VibratorCall(const std::string& method, const std::vector<JavaValue>& args) {
  // Indexes args unchecked, so Takes must stand before it in each condition. A null reference
  // gives false.
  auto isObjectOf = [&](std::size_t index, const char* className) {
    const JavaObject* object = std::get_if<JavaObject>(&args[index]);
    return object && !object->IsNull() && Lookup(*object).className == className;
  };
  if (method == "hasVibrator" && args.empty()) return settings.hasVibrator;
  if (method == "hasAmplitudeControl" && args.empty() && settings.apiLevel >= kFirstVibrationEffectLevel) {
    return settings.hasAmplitudeControl;
  }
  if (method == "vibrate") {
    if (Takes<std::int64_t>(args)) {
      // Android plays nothing for a length of 0 or less.
      const std::int64_t milliseconds = std::get<std::int64_t>(args[0]);
      if (milliseconds > 0) Vibrate(milliseconds);
      return {};
    }
    const bool effectOnly =
        settings.apiLevel >= kFirstVibrationEffectLevel && Takes<JavaObject>(args) && isObjectOf(0, kVibrationEffect);
    // Levels 30 to 32 can create attributes but have no overload taking them: there this stays
    // false and the call ends in NoSuchMethodError.
    const bool withAttributes = settings.apiLevel >= kFirstVibrateWithAttributesLevel &&
                                Takes<JavaObject, JavaObject>(args) && isObjectOf(0, kVibrationEffect) &&
                                isObjectOf(1, kVibrationAttributes);
    if (effectOnly || withAttributes) {
      // Plays the length that createOneShot stored on the effect; the amplitude does not reach the
      // motor.
      Vibrate(Lookup(std::get<JavaObject>(args[0])).milliseconds);
      return {};
    }
  }
  NoSuchMethod(kVibrator, method);
}
