#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/scene/component_ref.h"
#include "platform/scene/scene_ids.h"
#include "platform/scene/scene_object.h"

class FrameRoutine;
class ReferenceRemap;

// Handle of a started routine; stopping through a stale handle does nothing.
struct RoutineHandle {
  std::uint64_t serial = 0;
  explicit operator bool() const { return serial != 0; }
  friend bool operator==(RoutineHandle a, RoutineHandle b) = default;
};

namespace scene_detail {

enum FrameHook : unsigned { kUpdateHook = 1, kFixedUpdateHook = 2, kAllFrameHooks = 3 };

// Whether T declares its own Update / FixedUpdate (or inherits one from a base below SceneComponent).
// A hook T hides from us is taken as present.
template <class T, class Hooked>
constexpr unsigned FrameHooksOf() {
  unsigned hooks = 0;
  if constexpr (requires { &T::Update; }) {
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Hooked::*)()>) hooks |= kUpdateHook;
  } else {
    hooks |= kUpdateHook;
  }
  if constexpr (requires { &T::FixedUpdate; }) {
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Hooked::*)()>) hooks |= kFixedUpdateHook;
  } else {
    hooks |= kFixedUpdateHook;
  }
  return hooks;
}

}  // namespace scene_detail

// A script attached to a scene object. The engine calls the hooks below in the frame's order (README.md,
// "How it fits together").
class SceneComponent {
 public:
  SceneComponent() = default;
  // A copy (template instantiation) gets a fresh identity; only the fields of the derived class are copied.
  SceneComponent(const SceneComponent& other) : enabled_(other.enabled_), updateIdle_(other.updateIdle_) {}
  SceneComponent& operator=(const SceneComponent&) = delete;
  virtual ~SceneComponent() = default;

  SceneObject gameObject() const { return object_; }
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;
  // Removed with SceneObject::RemoveComponent; it goes at the destruction step.
  bool isRemoved() const { return removed_; }

  // Starts a routine owned by this component; it runs at once up to its first wait.
  // On an inactive object nothing starts (a warning is logged) and the handle is none.
  RoutineHandle StartRoutine(FrameRoutine routine);
  void StopRoutine(RoutineHandle handle);
  // For a field that keeps a routine it may call off: stops the routine it names, if any, and leaves it
  // none, so the field never names an old routine.
  void StopRoutineAndClear(RoutineHandle& handle);
  void StopAllRoutines();

  // Hooks.
  virtual void Awake() {}  // once, when first on an active object
  virtual void OnEnable() {}
  virtual void Start() {}  // once, before the first frame in which the component is active
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  // Copying templates: a copy of this component, and the rewrite of its references so that
  // those pointing into the copied template point into the copy. Use the Component<> base for both.
  virtual std::unique_ptr<SceneComponent> CloneComponent() const;
  virtual void RemapReferences(ReferenceRemap& /*remap*/) {}
  // Which per-frame hooks this type has, so that the scene lists only those; Component<> works it out.
  virtual unsigned FrameHooks() const { return scene_detail::kAllFrameHooks; }
  // Components that lookups cache (the cameras) say so: the scene's structure version then moves when
  // one comes, goes or changes activity.
  virtual bool WatchedByLookups() const { return false; }
  // Components a backend reads every frame (the audio sources) say so: the scene keeps them in a list of
  // their own, so the backend need not walk every component to find them.
  virtual bool ReadByBackend() const { return false; }
  // Components the camera draws (sprites, particle effects) say so: the scene keeps the active, enabled
  // ones in a list of their own, so building the draw list need not walk every component to find them.
  virtual bool DrawnInWorld() const { return false; }

  // Its most-derived type's index (scene_detail::ComponentTypeIndex) once it is in a scene; 0 before.
  std::uint32_t typeIndex() const { return typeIndex_; }

 protected:
  // A component whose Update has nothing to do for a while (an effect that is not playing) says so and
  // costs the frame nothing until it says otherwise; its place in the update order stays the same.
  void SetUpdateIdle(bool idle);

 private:
  friend class Scene;
  SceneObject object_;
  SlotId id_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;
  bool removed_ = false;
  bool listed_ = false;
  bool watched_ = false;
  bool drawnInWorld_ = false;
  bool updateIdle_ = false;
  unsigned hooks_ = 0;
  std::uint32_t typeIndex_ = 0;

  friend SlotId scene_detail::IdOfComponent(const SceneComponent*);
};

namespace scene_detail {

// dynamic_cast<T*>(component), remembered per most-derived type: for one most-derived type the answer is
// always the same (the same offset, or none), and asking the type system again costs a walk of the class
// tree with name comparisons.
template <class T>
T* ComponentCast(SceneComponent* component) {
  if (!component) return nullptr;
  const std::uint32_t type = component->typeIndex();
  if (type == 0) return dynamic_cast<T*>(component);
  constexpr std::ptrdiff_t kUnknown = std::numeric_limits<std::ptrdiff_t>::min();
  constexpr std::ptrdiff_t kNotA = kUnknown + 1;
  thread_local std::vector<std::ptrdiff_t> offsets;
  if (type >= offsets.size()) offsets.resize(type + 1, kUnknown);
  std::ptrdiff_t& offset = offsets[type];
  if (offset == kUnknown) {
    T* cast = dynamic_cast<T*>(component);
    offset = cast ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component) : kNotA;
    return cast;
  }
  return offset == kNotA ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(component) + offset);
}

}  // namespace scene_detail

// Base for components that can be copied with a template: `class Foo : public Component<Foo>`.
template <class Derived, class Base = SceneComponent>
class Component : public Base {
 public:
  using Base::Base;
  std::unique_ptr<SceneComponent> CloneComponent() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  unsigned FrameHooks() const override { return scene_detail::FrameHooksOf<Derived, SceneComponent>(); }
};

// Given to RemapReferences while a template is copied: maps handles into the template onto the copies.
class ReferenceRemap {
 public:
  virtual ~ReferenceRemap() = default;
  virtual void Remap(SceneObject& object) = 0;
  virtual SlotId RemapComponent(SlotId id) = 0;

  template <class T>
  void Remap(Ref<T>& ref) {
    T* mapped = scene_detail::ComponentCast<T>(scene_detail::LookupComponent(RemapComponent(ref.id())));
    if (mapped) ref = Ref<T>(mapped);
  }
  template <class T>
  void Remap(std::vector<T>& list) {
    for (auto& item : list) Remap(item);
  }
};
