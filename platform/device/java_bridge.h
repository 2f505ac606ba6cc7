#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

// The bridge to Android's Java classes and objects: look up a class, read a static field, call methods.
// On Android it is the engine's JNI bridge; on this machine a simulated device answers.

// A Java exception raised by a call through the bridge; it reaches the caller.
class JavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JavaObject;
// A Java value: null, boolean, int, long, float, double, String or an object reference.
using JavaValue =
    std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, JavaObject>;

// The engine's Android player class; its static field "currentActivity" is the running activity.
inline constexpr char kJavaPlayerClass[] = "com.shiftstack.player.Player";

template <class R>
R JavaResultAs(JavaValue value, const std::string& member);

// A reference to a Java object (the null reference when default-constructed).
class JavaObject {
 public:
  JavaObject() = default;
  explicit JavaObject(std::uint64_t id) : id_(id) {}

  std::uint64_t id() const { return id_; }
  bool IsNull() const { return id_ == 0; }
  friend bool operator==(const JavaObject& a, const JavaObject& b) = default;

  // Calls an instance method; R is the Java return type (void, bool, std::int32_t, std::int64_t, float, double,
  // std::string or JavaObject). Arguments keep their C++ types: pass std::int64_t for a Java long.
  template <class R = void, class... Args>
  R Call(const std::string& method, const Args&... args) const {
    return JavaResultAs<R>(CallValue(method, {JavaValue(args)...}), method);
  }

 private:
  JavaValue CallValue(const std::string& method, const std::vector<JavaValue>& args) const;

  std::uint64_t id_ = 0;
};

// A Java class, looked up by its binary name ("android.os.Build$VERSION").
class JavaClass : public JavaObject {
 public:
  JavaClass() = default;
  explicit JavaClass(const std::string& name);

  template <class R = void, class... Args>
  R CallStatic(const std::string& method, const Args&... args) const {
    return JavaResultAs<R>(CallStaticValue(method, {JavaValue(args)...}), method);
  }
  template <class R>
  R GetStatic(const std::string& field) const {
    return JavaResultAs<R>(GetStaticValue(field), field);
  }

 private:
  JavaValue CallStaticValue(const std::string& method, const std::vector<JavaValue>& args) const;
  JavaValue GetStaticValue(const std::string& field) const;
};

class JavaBridge {
 public:
  virtual ~JavaBridge() = default;
  virtual JavaObject FindClass(const std::string& name) = 0;
  virtual JavaValue GetStaticField(JavaObject javaClass, const std::string& field) = 0;
  virtual JavaValue CallStaticMethod(JavaObject javaClass, const std::string& method,
                                     const std::vector<JavaValue>& args) = 0;
  virtual JavaValue CallMethod(JavaObject object, const std::string& method, const std::vector<JavaValue>& args) = 0;
};

template <class R>
R JavaResultAs(JavaValue value, const std::string& member) {
  if constexpr (std::is_void_v<R>) {
    return;
  } else {
    // Java returns null for an absent object; a null reference is what the caller gets then.
    if constexpr (std::is_same_v<R, JavaObject>) {
      if (std::holds_alternative<std::monostate>(value)) return JavaObject{};
    }
    if (R* typed = std::get_if<R>(&value)) return *typed;
    throw JavaException("java.lang.ClassCastException: unexpected type returned by " + member);
  }
}
