/*
 * Forwards Java calls and lookups to the current engine's bridge, which constructing a named
 * JavaClass already needs.
 */
#include "platform/device/java_bridge.h"

#include "platform/scene/engine.h"

JavaValue JavaObject::CallValue(const std::string& method, const std::vector<JavaValue>& args) const {
  // Thrown here, before the bridge is asked, so a null reference fails the same way on every
  // bridge.
  if (IsNull()) throw JavaException("java.lang.NullPointerException: " + method + " called on null");
  return Engine::Current().javaBridge().CallMethod(*this, method, args);
}

JavaClass::JavaClass(const std::string& name) : JavaObject(Engine::Current().javaBridge().FindClass(name)) {}

JavaValue JavaClass::CallStaticValue(const std::string& method, const std::vector<JavaValue>& args) const {
  return Engine::Current().javaBridge().CallStaticMethod(*this, method, args);
}

JavaValue JavaClass::GetStaticValue(const std::string& field) const {
  return Engine::Current().javaBridge().GetStaticField(*this, field);
}
