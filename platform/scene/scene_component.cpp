/*
 * Applies a component's on/off switches and passes its routines to the engine's scheduler under
 * the component's own id. A change is stored in the flag first, then the scene's lists are
 * refreshed, and only then do hooks run. A component not yet on an object just stores its flags.
 */
#include "platform/scene/scene_component.h"

#include <cassert>

#include "platform/core/log.h"
#include "platform/scene/engine.h"
#include "platform/scene/frame_routine.h"
#include "platform/scene/routine_scheduler.h"
#include "platform/scene/scene.h"

void SceneComponent::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!object_) return;
  Scene::Current().RefreshListing(*this);
  if (!object_.activeInHierarchy() || !awoken_) return;
  if (enabled && !enabledCalled_) {
    // Set before the hook runs, so an OnEnable that calls SetEnabled(false) gets its matching
    // OnDisable at once.
    enabledCalled_ = true;
    OnEnable();
  } else if (!enabled && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

void SceneComponent::SetUpdateIdle(bool idle) {
  if (updateIdle_ == idle) return;
  updateIdle_ = idle;
  if (object_ && Engine::HasCurrent()) Scene::Current().RefreshUpdateListing(*this);
}

bool SceneComponent::isActiveAndEnabled() const {
  return enabled_ && Engine::HasCurrent() && Scene::Current().IsActiveInHierarchy(object_.id());
}

RoutineHandle SceneComponent::StartRoutine(FrameRoutine routine) {
  // The handle is tested first, because isDestroying and name need a live record.
  if (!object_ || !object_.activeInHierarchy() || object_.isDestroying()) {
    Log::Warning("Routine not started: its object '" + (object_ ? object_.name() : std::string("?")) +
                 "' is inactive or destroyed");
    return {};
  }
  return Engine::Current().routines().Start(id_, std::move(routine));
}

void SceneComponent::StopRoutine(RoutineHandle handle) { Engine::Current().routines().Stop(handle); }

void SceneComponent::StopRoutineAndClear(RoutineHandle& handle) {
  if (handle) StopRoutine(handle);
  handle = {};
}

void SceneComponent::StopAllRoutines() { Engine::Current().routines().StopOwnedBy(id_); }

std::unique_ptr<SceneComponent> SceneComponent::CloneComponent() const {
  // With asserts compiled out, the caller gets null instead of a copy.
  assert(false && "this component type cannot be copied; derive it from Component<T>");
  return nullptr;
}
