#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/math_types.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_ids.h"

class SceneComponent;

namespace scene_detail {
SceneComponent* AddComponentTo(SlotId object, std::unique_ptr<SceneComponent> component);
// The object's components as the scene holds them (removed ones included), without a copy; none for
// an object that is gone. Valid until components are added to or removed from it.
std::span<const std::unique_ptr<SceneComponent>> ComponentsOf(SlotId object);
bool IsRemoved(const SceneComponent* component);
bool IsObjectAlive(SlotId object);
// dynamic_cast<T*>(component), quicker (scene_component.h).
template <class T>
T* ComponentCast(SceneComponent* component);
// Something the screen shows changed outside the scene's own bookkeeping (a drawn field, a running
// effect): the next frame is drawn again. Does nothing without a running engine.
void NoteVisualChange();
}  // namespace scene_detail

// Weak handle to an object of the running scene, with its transform. It compares equal to none
// once the object has been destroyed (at the destruction step of the frame that destroyed it).
class SceneObject {
 public:
  SceneObject() = default;
  SceneObject(std::nullptr_t) {}
  explicit SceneObject(SlotId id) : id_(id) {}

  static SceneObject Create(std::string_view name, SceneObject parent = {});
  // Copies a template with its children and components; references inside the copy point into the copy.
  static SceneObject Instantiate(SceneObject original, SceneObject parent = {});
  // Finds the first live object with this name anywhere in the scene.
  static SceneObject FindByName(std::string_view name);

  explicit operator bool() const { return scene_detail::IsObjectAlive(id_); }
  friend bool operator==(const SceneObject& a, std::nullptr_t) { return !a; }
  friend bool operator==(const SceneObject& a, const SceneObject& b) { return a.id_ == b.id_ || (!a && !b); }
  SlotId id() const { return id_; }

  const std::string& name() const;
  void SetName(std::string_view name) const;
  const std::string& tag() const;
  void SetTag(std::string_view tag) const;
  bool CompareTag(std::string_view tag) const { return this->tag() == tag; }
  int layer() const;
  void SetLayer(int layer) const;

  bool activeSelf() const;
  bool activeInHierarchy() const;
  void SetActive(bool active) const;

  // Transform. Rotation is Euler degrees; the world transform composes translation, z rotation and scale.
  Vec3 position() const;
  void SetPosition(Vec3 position) const;
  Vec3 localPosition() const;
  void SetLocalPosition(Vec3 position) const;
  Vec3 localScale() const;
  void SetLocalScale(Vec3 scale) const;
  Vec3 localEulerAngles() const;
  void SetLocalEulerAngles(Vec3 degrees) const;
  Vec3 eulerAngles() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  // Changes whenever the world transform may have changed; equal stamps mean an unchanged transform.
  std::uint64_t transformStamp() const;

  SceneObject parent() const;
  void SetParent(SceneObject parent, bool worldPositionStays = true) const;
  int childCount() const;
  SceneObject GetChild(int index) const;
  std::vector<SceneObject> children() const;
  // A direct child by name, or a path of child names separated by '/'.
  SceneObject Find(std::string_view path) const;
  // The first descendant with this name, nearest levels first.
  SceneObject FindInDescendants(std::string_view name) const;
  int GetSiblingIndex() const;
  void SetAsLastSibling() const;

  // Kept when the scene is unloaded (root objects only).
  void MarkPersistent() const;
  bool isPersistent() const;

  // Takes effect at the frame's destruction step; the routines of its components stop at once.
  void Destroy() const;
  bool isDestroying() const;

  template <class T, class... Args>
  Ref<T> AddComponent(Args&&... args) const {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    scene_detail::AddComponentTo(id_, std::move(component));
    return Ref<T>(raw);
  }
  template <class T>
  Ref<T> GetComponent() const {
    for (const auto& c : scene_detail::ComponentsOf(id_)) {
      if (scene_detail::IsRemoved(c.get())) continue;
      if (auto* found = scene_detail::ComponentCast<T>(c.get())) return Ref<T>(found);
    }
    return {};
  }
  template <class T>
  std::vector<Ref<T>> GetComponents() const {
    std::vector<Ref<T>> result;
    for (const auto& c : scene_detail::ComponentsOf(id_)) {
      if (scene_detail::IsRemoved(c.get())) continue;
      if (auto* found = scene_detail::ComponentCast<T>(c.get())) result.push_back(Ref<T>(found));
    }
    return result;
  }
  template <class T>
  Ref<T> FindOrAddComponent() const {
    Ref<T> found = GetComponent<T>();
    return found ? found : AddComponent<T>();
  }
  template <class T>
  Ref<T> GetComponentInChildren(bool includeInactive = false) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? Ref<T>() : all.front();
  }
  // This object and its descendants, depth first, in child order.
  template <class T>
  std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<Ref<T>> result;
    CollectInChildren<T>(*this, includeInactive, result);
    return result;
  }
  // Removal takes effect at the destruction step, like destroying an object.
  static void RemoveComponent(SceneComponent* component);

 private:
  template <class T>
  static void CollectInChildren(const SceneObject& object, bool includeInactive, std::vector<Ref<T>>& out) {
    if (!includeInactive && !object.activeInHierarchy()) return;
    for (const auto& c : scene_detail::ComponentsOf(object.id_)) {
      if (scene_detail::IsRemoved(c.get())) continue;
      if (auto* found = scene_detail::ComponentCast<T>(c.get())) out.push_back(Ref<T>(found));
    }
    const int count = object.childCount();
    for (int i = 0; i < count; ++i) CollectInChildren<T>(object.GetChild(i), includeInactive, out);
  }

  SlotId id_;
};
