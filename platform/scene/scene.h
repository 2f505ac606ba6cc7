#pragma once

#include <algorithm>
#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math_types.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_ids.h"
#include "platform/scene/scene_object.h"

// The scene's storage: objects and components live here; everything else holds handles.
class Scene {
 public:
  struct ObjectRecord {
    SlotId id;
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool activeSelf = true;
    // Kept up to date on every change of activeSelf or parent below the root.
    bool activeInHierarchy = true;
    bool persistent = false;
    bool destroying = false;
    Vec3 localPosition;
    Vec3 localScale{1, 1, 1};
    Vec3 localEuler;
    // Bumped when this object's own local transform or its parent changes. The world transform's stamp
    // is the largest own stamp up the parent chain: any change on the way up raises it, so a move
    // costs the same however many descendants the object has.
    std::uint64_t ownStamp = 0;
    std::uint64_t positionStamp = 0;
    std::uint64_t eulerStamp = 0;
    Vec3 worldPosition;
    Vec3 worldEuler;
    SceneObject parent;
    std::vector<SceneObject> children;
    std::vector<std::unique_ptr<SceneComponent>> components;
  };

  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  static Scene& Current() { return Engine::Current().scene(); }

  ObjectRecord* Find(SlotId id) {
    if (id.index >= objects_.size()) return nullptr;
    const ObjectSlot& slot = objects_[id.index];
    return id.IsSet() && slot.serial == id.serial ? slot.record.get() : nullptr;
  }
  ObjectRecord& Get(SlotId id) {
    ObjectRecord* record = Find(id);
    assert(record && "use of a destroyed scene object");
    return *record;
  }

  SceneObject CreateObject(std::string_view name, SceneObject parent);
  SceneObject Instantiate(SceneObject original, SceneObject parent);
  SceneComponent* AddComponent(SlotId object, std::unique_ptr<SceneComponent> component);
  SceneComponent* LookupComponent(SlotId id) const {
    if (id.index >= componentSlots_.size()) return nullptr;
    const ComponentSlot& slot = componentSlots_[id.index];
    return id.IsSet() && slot.serial == id.serial ? slot.component : nullptr;
  }
  void RemoveComponent(SceneComponent* component);

  void SetActive(SceneObject object, bool active);
  bool IsActiveInHierarchy(SlotId id) {
    const ObjectRecord* record = Find(id);
    return record && record->activeInHierarchy;
  }
  void SetParent(SceneObject object, SceneObject parent, bool worldPositionStays);
  void MarkDestroy(SceneObject object);
  // After a change of an object's local transform: its world transform and its descendants' are stale.
  void MarkTransformChanged(ObjectRecord& record) {
    record.ownStamp = ++transformStamps_;
    ++visualVersion_;
  }
  // Changes whenever the object's world transform may have changed; world values cached at a stamp
  // stay valid while it holds.
  std::uint64_t WorldStamp(const ObjectRecord& record) {
    std::uint64_t stamp = record.ownStamp;
    for (const ObjectRecord* up = Find(record.parent.id()); up; up = Find(up->parent.id())) {
      stamp = std::max(stamp, up->ownStamp);
    }
    return stamp;
  }
  // After a component's enabled flag changed: the hook lists follow.
  void RefreshListing(SceneComponent& component);
  // After a listed component's update became idle or busy (SceneComponent::SetUpdateIdle).
  void RefreshUpdateListing(SceneComponent& component);
  // Grows whenever a watched component (SceneComponent::WatchedByLookups) comes, goes or changes
  // activity, or a tag changes; lookups that scan the scene (the main camera) cache their answer under it.
  std::uint64_t structureVersion() const { return structureVersion_; }
  void NoteStructureChange() { ++structureVersion_; }
  // Grows with every change that may alter what the screen shows: transforms, activity, components and
  // objects coming and going, hooks starting, drawn fields and running effects (NoteVisualChange). A
  // frame whose version equals the one last drawn shows the same picture and needs no new draw list.
  std::uint64_t visualVersion() const { return visualVersion_; }
  void NoteVisualChange() { ++visualVersion_; }

  // Building a scene: Awake and OnEnable of the components added in between wait until EndLoad,
  // so authored field values are in place first.
  void BeginLoad();
  void EndLoad();
  // Destroys every object not marked persistent, at once.
  void Unload();
  // Destroys every object, persistent ones too (engine shutdown), running their hooks.
  void DestroyAll();

  // Frame steps.
  void RunStart();
  void RunUpdate();
  void RunFixedUpdate();
  void RunFocus(bool hasFocus);
  void RunPause(bool paused);
  void ProcessDestroyed();

  std::vector<SceneObject> RootObjects();
  std::size_t ObjectCount() const { return liveObjects_; }
  // Components in creation order; the callback must not add or remove components.
  void ForEachComponent(const std::function<void(SceneComponent&)>& visit);
  // The components read by the backend (SceneComponent::ReadByBackend) that are not removed, in creation
  // order; the callback must not add or remove components.
  template <class Visit>
  void ForEachReadByBackend(Visit visit) {
    for (const SlotId id : readByBackend_) {
      if (SceneComponent* component = LookupComponent(id)) visit(*component);
    }
  }

  // The active, enabled components drawn in the world (SceneComponent::DrawnInWorld), in creation order;
  // the callback must not add or remove components, nor change any one's activity.
  template <class Visit>
  void ForEachDrawnInWorld(Visit visit) {
    for (const SlotId id : drawnInWorld_) visit(*componentSlots_[id.index].component);
  }

  template <class T>
  Ref<T> FindObjectOfType(bool includeInactive = false) {
    Ref<T> found;
    ForEachComponent([&](SceneComponent& c) {
      if (found) return;
      if (auto* typed = scene_detail::ComponentCast<T>(&c)) {
        if (includeInactive || c.gameObject().activeInHierarchy()) found = Ref<T>(typed);
      }
    });
    return found;
  }

 private:
  struct ComponentSlot {
    SceneComponent* component = nullptr;
    std::uint64_t serial = 0;
  };

  // Hook lists: active, enabled components whose type has the hook, in creation (serial) order.
  template <class Hook>
  void RunListed(const std::vector<SlotId>& list, Hook hook);
  void Unlist(SceneComponent& component);
  void RefreshActiveTree(ObjectRecord& record);

  void Activate(SceneComponent& component);
  void ActivateTree(SlotId id);
  void DeactivateTree(SlotId id);
  void DestroyNow(SlotId id);
  void ReleaseComponent(SceneComponent& component);
  void CopyTree(SlotId source, SceneObject parent, SceneObject& rootCopy,
                std::vector<std::pair<SlotId, SlotId>>& objects, std::vector<std::pair<SlotId, SlotId>>& components);
  std::vector<std::pair<SlotId, SlotId>> copiedObjects_;
  std::vector<std::pair<SlotId, SlotId>> copiedComponents_;

  // The serial sits beside the record, so a liveness check reads no record (it is 0 for a free slot).
  struct ObjectSlot {
    std::uint64_t serial = 0;
    std::unique_ptr<ObjectRecord> record;
  };
  std::vector<ObjectSlot> objects_;
  std::vector<std::uint32_t> freeObjects_;
  // Slot indices of the objects without a parent, ascending: the order a walk over the storage finds them.
  std::vector<std::uint32_t> roots_;
  void AddRoot(std::uint32_t index);
  void RemoveRoot(std::uint32_t index);
  std::vector<ComponentSlot> componentSlots_;
  std::vector<std::uint32_t> freeComponents_;
  std::vector<SlotId> componentOrder_;
  std::vector<SlotId> readByBackend_;
  std::size_t releasedSinceCompaction_ = 0;
  std::vector<SlotId> updateList_;
  std::vector<SlotId> fixedUpdateList_;
  std::vector<SlotId> drawnInWorld_;
  std::vector<SlotId> pendingStart_;
  // Whether a component may have become ready to start since the last start step found none ready:
  // one woke, or one became active and enabled. Without either the step would find the same again.
  bool startsMayBeDue_ = false;
  std::vector<SceneObject> pendingDestroy_;
  std::vector<SceneComponent*> pendingRemoval_;
  std::size_t liveObjects_ = 0;
  std::uint64_t transformStamps_ = 0;
  std::uint64_t structureVersion_ = 0;
  std::uint64_t visualVersion_ = 0;
  int loading_ = 0;
};
