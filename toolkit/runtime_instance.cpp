/*
 * Runs routines for callers that have no component of their own: the static entry point finds or
 * creates one persistent object, then starts the routine on it.
 */
#include "toolkit/runtime_instance.h"

#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace Velmora {

Ref<RuntimeInstance> RuntimeInstance::_instance;

Ref<RuntimeInstance> RuntimeInstance::Instance() {
  // Registers the reset once, on the first call; the reset drops the reference when the engine's
  // statics are cleared.
  static const bool resetRegistered = [] {
    Engine::RegisterStaticReset([] { _instance = {}; });
    return true;
  }();
  (void)resetRegistered;
  // An object already being destroyed counts as missing, so no routine starts on it.
  if (!_instance || _instance->gameObject().isDestroying()) {
    SceneObject object = SceneObject::Create("[RuntimeInstance]");
    _instance = object.AddComponent<RuntimeInstance>();
    object.MarkPersistent();
  }
  return _instance;
}

RoutineHandle RuntimeInstance::ProcessAsync(FrameRoutine routine) {
  return Instance()->OnProcessAsync(std::move(routine));
}

RoutineHandle RuntimeInstance::OnProcessAsync(FrameRoutine routine) { return StartRoutine(std::move(routine)); }

}  // namespace Velmora
