#pragma once

#include <cassert>
#include <cstddef>
#include <cstdlib>
#include <type_traits>

#include "platform/scene/scene_ids.h"

class SceneComponent;
class SceneObject;

namespace scene_detail {
SceneComponent* LookupComponent(SlotId id);
SlotId IdOfComponent(const SceneComponent* component);
bool IsComponentAlive(SlotId id);
}  // namespace scene_detail

// Weak handle to a component. Reads as none once the component or its object is destroyed: the
// pointer is handed out only while the slot still holds the component it was taken from.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  explicit Ref(T* component)
      : component_(component),
        id_(component ? scene_detail::IdOfComponent(dynamic_cast<const SceneComponent*>(component)) : SlotId{}) {}

  // Through get(): converting a pointer to a component that is gone could read freed memory.
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : component_(other.get()), id_(other.id()) {}

  T* get() const { return component_ && scene_detail::IsComponentAlive(id_) ? component_ : nullptr; }
  // Use of a destroyed component is a programmer's mistake: it stops the program, in every build.
  T* operator->() const {
    T* component = get();
    if (!component) {
      assert(false && "use of a destroyed component");
      std::abort();
    }
    return component;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }

  // Downcast: none when the component is not a U.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

  SlotId id() const { return id_; }

  friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
  template <class U>
  friend bool operator==(const Ref& a, const Ref<U>& b) {
    return a.id_ == b.id() || (!a && !b);
  }

 private:
  T* component_ = nullptr;
  SlotId id_;
};
