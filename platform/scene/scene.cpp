/*
 * Keeps a scene's objects and components in reusable slots and drives their lifecycle hooks.
 * Handles pair a slot index with a serial and are often looked up again after a hook, since hooks
 * may add or destroy things. Activity changes settle flags and serial-sorted lists first, then
 * call Awake, OnEnable or OnDisable; RunStart must start a component before the update walks call
 * it. Destruction is marked at once but carried out in ProcessDestroyed. Between BeginLoad and
 * EndLoad, and while a tree is being copied, Awake and OnEnable are held back.
 */
#include "platform/scene/scene.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "platform/core/log.h"
#include "platform/scene/component_type.h"
#include "platform/scene/engine.h"
#include "platform/scene/routine_scheduler.h"

// One counter serves objects and components alike, so a serial is not shared even between the two.
// It starts at 1, which leaves 0 for an empty slot, as DestroyNow writes it.
std::uint64_t NextSceneSerial() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1);
}

namespace {

Scene* CurrentSceneOrNull() { return Engine::HasCurrent() ? &Engine::Current().scene() : nullptr; }

// The scheduler finds routines by the component's id, so call this while the component still has
// it. Without a current engine it does nothing.
void StopRoutinesOf(SceneComponent& component) {
  if (Engine::HasCurrent()) Engine::Current().routines().StopOwnedBy(scene_detail::IdOfComponent(&component));
}

// A freed slot is taken before the storage grows, so indices stay few and handles stay small.
template <typename Slot>
std::uint32_t AllocateSlot(std::vector<Slot>& slots, std::vector<std::uint32_t>& freed) {
  // Freed slots are used last in, first out: with freed = {4, 7} the next index is 7, then 4. The
  // caller has to write a fresh serial into the slot, since the index alone does not tell the new
  // occupant from the old.
  if (freed.empty()) {
    slots.emplace_back();
    return static_cast<std::uint32_t>(slots.size() - 1);
  }
  const std::uint32_t index = freed.back();
  freed.pop_back();
  return index;
}

using SlotPairs = std::vector<std::pair<SlotId, SlotId>>;

bool BySourceSerial(const std::pair<SlotId, SlotId>& a, const std::pair<SlotId, SlotId>& b) {
  return a.first.serial < b.first.serial;
}

// The copy of `from`, when it is in the copied template: the pairs are sorted by their source's serial.
const SlotId* CopyOf(const SlotPairs& pairs, SlotId from) {
  // lower_bound gives the first serial not below the one sought, so equality is checked
  // afterwards. With sources 5, 8 and 12, looking for 8 finds its copy, while looking for 9 lands
  // on 12 and gives null.
  auto at = std::lower_bound(pairs.begin(), pairs.end(), std::pair<SlotId, SlotId>{from, {}}, BySourceSerial);
  return at != pairs.end() && at->first.serial == from.serial ? &at->second : nullptr;
}

// Maps handles into a copied template onto the copies.
class TemplateRemap final : public ReferenceRemap {
 public:
  TemplateRemap(const SlotPairs& objects, const SlotPairs& components) : objects_(objects), components_(components) {}
  void Remap(SceneObject& object) override {
    if (const SlotId* copy = CopyOf(objects_, object.id())) object = SceneObject(*copy);
  }
  // An id from outside the template comes back unchanged, so a copy goes on pointing at the same
  // outside component as its original.
  SlotId RemapComponent(SlotId id) override {
    const SlotId* copy = CopyOf(components_, id);
    return copy ? *copy : id;
  }
  using ReferenceRemap::Remap;

 private:
  // These are references, so both lists must outlive the remap and be sorted before the first
  // lookup.
  const SlotPairs& objects_;
  const SlotPairs& components_;
};

}  // namespace

namespace scene_detail {

SceneComponent* LookupComponent(SlotId id) {
  Scene* scene = CurrentSceneOrNull();
  return scene ? scene->LookupComponent(id) : nullptr;
}

SlotId IdOfComponent(const SceneComponent* component) { return component ? component->id_ : SlotId{}; }

bool IsComponentAlive(SlotId id) {
  Scene* scene = CurrentSceneOrNull();
  return scene && scene->LookupComponent(id) != nullptr;
}

SceneComponent* AddComponentTo(SlotId object, std::unique_ptr<SceneComponent> component) {
  return Scene::Current().AddComponent(object, std::move(component));
}

// The span views the record's own vector: adding or removing a component of this object can
// invalidate it. An object that is gone gives an empty span.
std::span<const std::unique_ptr<SceneComponent>> ComponentsOf(SlotId object) {
  Scene* scene = CurrentSceneOrNull();
  Scene::ObjectRecord* record = scene ? scene->Find(object) : nullptr;
  if (!record) return {};
  return record->components;
}

bool IsRemoved(const SceneComponent* component) { return component->isRemoved(); }

bool IsObjectAlive(SlotId object) {
  Scene* scene = CurrentSceneOrNull();
  return scene && scene->Find(object) != nullptr;
}

void NoteVisualChange() {
  if (Scene* scene = CurrentSceneOrNull()) scene->NoteVisualChange();
}

}  // namespace scene_detail

Scene::Scene() = default;

Scene::~Scene() = default;

// Marks every root first and releases them together, running OnDisable and OnDestroy where they
// are due. The defaulted destructor does not call these hooks, so this has to come before it if
// they are to run.
void Scene::DestroyAll() {
  for (const SceneObject& root : RootObjects()) MarkDestroy(root);
  ProcessDestroyed();
}

SceneObject Scene::CreateObject(std::string_view name, SceneObject parent) {
  auto record = std::make_unique<ObjectRecord>();
  const std::uint32_t index = AllocateSlot(objects_, freeObjects_);
  record->id = SlotId{index, NextSceneSerial()};
  record->name = std::string(name);
  record->ownStamp = ++transformStamps_;
  SceneObject object(record->id);
  // Braced initialisers are evaluated left to right, so the serial is read before the record is
  // moved away.
  objects_[index] = ObjectSlot{record->id.serial, std::move(record)};
  ++liveObjects_;
  if (parent) {
    ObjectRecord& parentRecord = Get(parent.id());
    ObjectRecord& created = Get(object.id());
    created.parent = parent;
    // A new object is itself active, so whether it is active in the hierarchy depends on the
    // parent alone.
    created.activeInHierarchy = parentRecord.activeInHierarchy;
    parentRecord.children.push_back(object);
  } else {
    AddRoot(index);
  }
  return object;
}

// Roots are sorted by slot index, not by age: a new root that reuses slot 2 comes before older
// roots in slots 5 and 9.
void Scene::AddRoot(std::uint32_t index) {
  roots_.insert(std::lower_bound(roots_.begin(), roots_.end(), index), index);
}

void Scene::RemoveRoot(std::uint32_t index) {
  auto at = std::lower_bound(roots_.begin(), roots_.end(), index);
  if (at != roots_.end() && *at == index) roots_.erase(at);
}

namespace {

// Serials only grow, so serial order is creation order: putting 5 into {3, 7} gives {3, 5, 7}.
// Duplicates are not looked for; callers must know that the id is absent.
void InsertBySerial(std::vector<SlotId>& list, SlotId id) {
  auto at = std::lower_bound(list.begin(), list.end(), id, [](SlotId a, SlotId b) { return a.serial < b.serial; });
  list.insert(at, id);
}

// An id that is not in the list is ignored. Unlist relies on this for idle components, which are
// listed but have no entry in updateList_.
void EraseBySerial(std::vector<SlotId>& list, SlotId id) {
  auto at = std::lower_bound(list.begin(), list.end(), id, [](SlotId a, SlotId b) { return a.serial < b.serial; });
  if (at != list.end() && at->serial == id.serial) list.erase(at);
}

}  // namespace

SceneComponent* Scene::AddComponent(SlotId object, std::unique_ptr<SceneComponent> component) {
  ObjectRecord& record = Get(object);
  const std::uint32_t index = AllocateSlot(componentSlots_, freeComponents_);
  SceneComponent* raw = component.get();
  // The id and the owning object are set before the component's virtual methods are called below,
  // so those already see a component with an identity.
  raw->id_ = SlotId{index, NextSceneSerial()};
  raw->object_ = SceneObject(object);
  // typeid on the dereferenced pointer gives the dynamic type, not SceneComponent.
  raw->typeIndex_ = scene_detail::ComponentTypeIndex(typeid(*raw));
  componentSlots_[index] = {raw, raw->id_.serial};
  componentOrder_.push_back(raw->id_);
  // These three answers are taken once and kept, so a later change in what the methods return goes
  // unnoticed. ReadByBackend is asked again on removal and release, and must still answer the same
  // or its list entry stays behind.
  raw->hooks_ = raw->FrameHooks();
  raw->watched_ = raw->WatchedByLookups();
  raw->drawnInWorld_ = raw->DrawnInWorld();
  // The serial was just drawn and is the highest so far, so appending keeps the list sorted for
  // EraseBySerial.
  if (raw->ReadByBackend()) readByBackend_.push_back(raw->id_);
  if (raw->watched_) ++structureVersion_;
  record.components.push_back(std::move(component));
  ++visualVersion_;
  RefreshListing(*raw);
  // While loading, the component is stored and listed but not woken; EndLoad, or ActivateTree
  // after a copy, does that later.
  if (loading_ == 0 && IsActiveInHierarchy(object)) Activate(*raw);
  return raw;
}

// Takes the component out of the lists and stops its routines now, but its record still owns it
// until ProcessDestroyed. The removed_ flag makes a second call do nothing, so a component is
// queued once.
void Scene::RemoveComponent(SceneComponent* component) {
  if (!component || component->removed_) return;
  component->removed_ = true;
  ++visualVersion_;
  if (component->ReadByBackend()) EraseBySerial(readByBackend_, component->id_);
  RefreshListing(*component);
  StopRoutinesOf(*component);
  pendingRemoval_.push_back(component);
}

void Scene::RefreshListing(SceneComponent& component) {
  const bool wanted = !component.removed_ && component.enabled_ && IsActiveInHierarchy(component.object_.id());
  // Acting only on a change is what keeps the sorted lists free of duplicates, as InsertBySerial
  // does not check for them.
  if (wanted == component.listed_) return;
  ++visualVersion_;
  if (component.watched_) ++structureVersion_;
  if (!wanted) {
    Unlist(component);
    return;
  }
  component.listed_ = true;
  // A component whose Start was put off while it was inactive or disabled may be due now, so
  // RunStart has to look at its queue again.
  startsMayBeDue_ = true;
  if ((component.hooks_ & scene_detail::kUpdateHook) && !component.updateIdle_) {
    InsertBySerial(updateList_, component.id_);
  }
  if (component.hooks_ & scene_detail::kFixedUpdateHook) InsertBySerial(fixedUpdateList_, component.id_);
  if (component.drawnInWorld_) InsertBySerial(drawnInWorld_, component.id_);
}

// Call this only after updateIdle_ has really changed: a second call for a component that is not
// idle would insert it twice. An unlisted component needs nothing here, because RefreshListing
// reads the flag when it lists it.
void Scene::RefreshUpdateListing(SceneComponent& component) {
  if (!component.listed_ || !(component.hooks_ & scene_detail::kUpdateHook)) return;
  if (component.updateIdle_) {
    EraseBySerial(updateList_, component.id_);
  } else {
    InsertBySerial(updateList_, component.id_);
  }
}

void Scene::Unlist(SceneComponent& component) {
  if (!component.listed_) return;
  component.listed_ = false;
  if (component.hooks_ & scene_detail::kUpdateHook) EraseBySerial(updateList_, component.id_);
  if (component.hooks_ & scene_detail::kFixedUpdateHook) EraseBySerial(fixedUpdateList_, component.id_);
  if (component.drawnInWorld_) EraseBySerial(drawnInWorld_, component.id_);
}

// Hooks run from here may change activity anywhere below, so the whole subtree is settled first.
void Scene::RefreshActiveTree(ObjectRecord& record) {
  const ObjectRecord* parent = Find(record.parent.id());
  // The parent's flag must be settled before the recursion reaches the children, since each child
  // reads it here. An object with activeSelf set under an inactive parent stays inactive.
  record.activeInHierarchy = record.activeSelf && (!parent || parent->activeInHierarchy);
  for (auto& component : record.components) RefreshListing(*component);
  for (const SceneObject& child : record.children) {
    if (ObjectRecord* c = Find(child.id())) RefreshActiveTree(*c);
  }
}

// Awake runs once, even for a disabled component, provided its object is active; OnEnable waits
// until the component is enabled too. A disabled component on an active object therefore gets
// Awake now and OnEnable on a later call.
void Scene::Activate(SceneComponent& component) {
  if (loading_ > 0 || component.removed_) return;
  SlotId id = component.id_;
  if (!component.awoken_) {
    // Set before the hook, so that an Activate reached from inside Awake does not run Awake again.
    component.awoken_ = true;
    pendingStart_.push_back(id);
    startsMayBeDue_ = true;
    component.Awake();
    // Awake may have led to this component's release, so it is looked up by id before its fields
    // are read again.
    if (LookupComponent(id) != &component) return;
  }
  if (component.enabled_ && !component.enabledCalled_ && IsActiveInHierarchy(component.object_.id())) {
    // Remembers that OnDisable is owed: DeactivateTree and ReleaseComponent call it only when this
    // is set, and clear it, so the two hooks stay paired.
    component.enabledCalled_ = true;
    component.OnEnable();
  }
}

void Scene::ActivateTree(SlotId id) {
  if (!IsActiveInHierarchy(id)) return;
  // The record is looked up and the size read on each round, because a hook may destroy the object
  // or add components. Added ones are visited too, where Activate finds nothing left to do if they
  // are already awake and enabled.
  for (std::size_t i = 0; ObjectRecord* record = Find(id); ++i) {
    if (i >= record->components.size()) break;
    Activate(*record->components[i]);
  }
  ObjectRecord* record = Find(id);
  if (!record) return;
  // A copy, since hooks run in the recursion may change the child list.
  std::vector<SceneObject> children = record->children;
  for (const SceneObject& child : children) ActivateTree(child.id());
}

// Handles this one object and not its children; SetActive and SetParent walk the subtree
// themselves. Routines stop even on components whose OnEnable never ran.
void Scene::DeactivateTree(SlotId id) {
  ObjectRecord* record = Find(id);
  if (!record) return;
  std::vector<SceneComponent*> components;
  for (auto& component : record->components) components.push_back(component.get());
  for (SceneComponent* component : components) {
    StopRoutinesOf(*component);
    if (component->enabledCalled_) {
      component->enabledCalled_ = false;
      component->OnDisable();
    }
  }
}

void Scene::SetActive(SceneObject object, bool active) {
  ObjectRecord& record = Get(object.id());
  if (record.activeSelf == active) return;
  ++visualVersion_;
  if (active) {
    record.activeSelf = true;
    RefreshActiveTree(record);
    ActivateTree(object.id());
    return;
  }
  // The active objects are collected before the flag changes, since afterwards none of them would
  // count as active. Branches that were already inactive are left out, and parents come before
  // their children, so OnDisable runs from the top down.
  std::vector<SlotId> wasActive;
  std::function<void(SlotId)> collect = [&](SlotId id) {
    if (!IsActiveInHierarchy(id)) return;
    wasActive.push_back(id);
    for (const SceneObject& child : Get(id).children) collect(child.id());
  };
  collect(object.id());
  record.activeSelf = false;
  RefreshActiveTree(record);
  for (SlotId id : wasActive) DeactivateTree(id);
}

void Scene::SetParent(SceneObject object, SceneObject parent, bool worldPositionStays) {
  ObjectRecord& record = Get(object.id());
  // The walk starts at the new parent itself, so parenting an object to itself is caught as well.
  for (SceneObject up = parent; up; up = up.parent()) {
    assert(!(up == object) && "an object cannot become its own descendant");
  }
  // The world pose has to be read before the parent changes, because afterwards the same local
  // values are measured from a different parent.
  Vec3 worldPosition = object.position();
  Vec3 worldEuler = object.eulerAngles();
  bool wasActive = IsActiveInHierarchy(object.id());
  if (ObjectRecord* old = Find(record.parent.id())) {
    auto& siblings = old->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
  } else {
    RemoveRoot(object.id().index);
  }
  record.parent = parent;
  if (parent) {
    Get(parent.id()).children.push_back(object);
  } else {
    AddRoot(object.id().index);
  }
  MarkTransformChanged(record);
  RefreshActiveTree(record);
  if (worldPositionStays) {
    object.SetPosition(worldPosition);
    Vec3 parentEuler = parent ? parent.eulerAngles() : Vec3{};
    record.localEuler = worldEuler - parentEuler;
    MarkTransformChanged(record);
  }
  // Hooks run only if activity in the hierarchy changed: moving between two active parents calls
  // neither OnEnable nor OnDisable.
  bool isActive = IsActiveInHierarchy(object.id());
  if (!wasActive && isActive) ActivateTree(object.id());
  if (wasActive && !isActive) {
    std::function<void(SlotId)> deactivate = [&](SlotId id) {
      DeactivateTree(id);
      for (const SceneObject& child : Get(id).children) deactivate(child.id());
    };
    deactivate(object.id());
  }
}

// The whole subtree is flagged and its routines stopped at once, so RunStart and the frame walks
// pass over it, though its hooks and memory wait for ProcessDestroyed. Only the top object is
// queued, as DestroyNow goes down to the children itself.
void Scene::MarkDestroy(SceneObject object) {
  ObjectRecord* record = Find(object.id());
  if (!record || record->destroying) return;
  std::function<void(ObjectRecord&)> mark = [&](ObjectRecord& r) {
    r.destroying = true;
    for (auto& component : r.components) StopRoutinesOf(*component);
    for (const SceneObject& child : r.children) {
      if (ObjectRecord* c = Find(child.id())) mark(*c);
    }
  };
  mark(*record);
  pendingDestroy_.push_back(object);
}

// Ends a component's life in the scene without deleting it; the owning record does that. OnDisable
// comes before OnDestroy, and a component that was never woken gets no OnDestroy.
void Scene::ReleaseComponent(SceneComponent& component) {
  StopRoutinesOf(component);
  if (component.enabledCalled_) {
    component.enabledCalled_ = false;
    component.OnDisable();
  }
  if (component.awoken_) component.OnDestroy();
  Unlist(component);
  if (component.ReadByBackend()) EraseBySerial(readByBackend_, component.id_);
  ++releasedSinceCompaction_;
  if (component.watched_) ++structureVersion_;
  // The slot is cleared and freed only after the hooks, so they can still look the component up,
  // and a component added by them cannot take its slot.
  ComponentSlot& slot = componentSlots_[component.id_.index];
  slot = {};
  freeComponents_.push_back(component.id_.index);
}

void Scene::DestroyNow(SlotId id) {
  ObjectRecord* record = Find(id);
  if (!record) return;
  // Each child erases itself from this record's list as it is destroyed, so the loop needs a copy.
  // Children go before the parent's own components, so their OnDestroy hooks run first.
  std::vector<SceneObject> children = record->children;
  for (const SceneObject& child : children) DestroyNow(child.id());
  record = Find(id);
  if (!record) return;
  for (std::size_t i = 0; i < record->components.size(); ++i) {
    SceneComponent& component = *record->components[i];
    if (LookupComponent(component.id_) == &component) ReleaseComponent(component);
    record = Find(id);
  }
  if (ObjectRecord* parent = Find(record->parent.id())) {
    auto& siblings = parent->children;
    SceneObject self(id);
    siblings.erase(
        std::remove_if(siblings.begin(), siblings.end(), [&](const SceneObject& s) { return s.id() == self.id(); }),
        siblings.end());
  } else {
    RemoveRoot(id.index);
  }
  // The record moves into a local, so the slot is already empty and marked with serial 0 when the
  // record and its components are deleted at the end of the function.
  std::unique_ptr<ObjectRecord> owned = std::move(objects_[id.index].record);
  objects_[id.index].serial = 0;
  freeObjects_.push_back(id.index);
  --liveObjects_;
}

void Scene::ProcessDestroyed() {
  bool removedAny = false;
  // Hooks run below may queue more removals and destructions. Each round swaps the queues into
  // locals, and the loop goes on until both stay empty; in a round, single components go before
  // whole objects.
  while (!pendingDestroy_.empty() || !pendingRemoval_.empty()) {
    removedAny = true;
    std::vector<SceneComponent*> removals;
    removals.swap(pendingRemoval_);
    for (SceneComponent* component : removals) {
      SlotId id = component->id_;
      if (LookupComponent(id) != component) continue;
      ObjectRecord* record = Find(component->object_.id());
      ReleaseComponent(*component);
      if (!record) continue;
      auto& list = record->components;
      list.erase(std::remove_if(list.begin(), list.end(), [&](auto& owned) { return owned.get() == component; }),
                 list.end());
    }
    std::vector<SceneObject> destroyed;
    destroyed.swap(pendingDestroy_);
    for (const SceneObject& object : destroyed) DestroyNow(object.id());
  }
  if (removedAny) ++visualVersion_;
  // Walks over the order skip components that are gone, so it is compacted only once they are many.
  if (removedAny && releasedSinceCompaction_ * 2 > componentOrder_.size()) {
    // With 100 ids in the order, 50 releases leave it alone and the 51st brings a compaction, as
    // 102 exceeds 100. remove_if keeps the remaining ids in creation order.
    releasedSinceCompaction_ = 0;
    componentOrder_.erase(std::remove_if(componentOrder_.begin(), componentOrder_.end(),
                                         [&](SlotId id) { return LookupComponent(id) == nullptr; }),
                          componentOrder_.end());
  }
}

void Scene::BeginLoad() { ++loading_; }

// Loads nest, and only the outermost end wakes anything. Components on inactive objects stay
// asleep until ActivateTree reaches them.
void Scene::EndLoad() {
  assert(loading_ > 0);
  if (--loading_ > 0) return;
  // A copy, because Awake may add components and so grow componentOrder_ during the walk.
  std::vector<SlotId> order = componentOrder_;
  for (SlotId id : order) {
    SceneComponent* component = LookupComponent(id);
    if (component && !component->awoken_ && IsActiveInHierarchy(component->object_.id())) Activate(*component);
  }
}

void Scene::Unload() {
  for (const SceneObject& root : RootObjects()) {
    // Only a root's own persistent flag counts: a persistent object below an ordinary root is
    // destroyed with it.
    if (!Get(root.id()).persistent) MarkDestroy(root);
  }
  ProcessDestroyed();
}

// Returns a snapshot in slot order, so callers can destroy or move roots while going through it.
std::vector<SceneObject> Scene::RootObjects() {
  std::vector<SceneObject> roots;
  roots.reserve(roots_.size());
  for (const std::uint32_t index : roots_) roots.push_back(SceneObject(objects_[index].record->id));
  return roots;
}

// Visits disabled and inactive components too, leaving out only those released or removed. The
// size is read each round, so components added by the visitor are reached in the same walk.
void Scene::ForEachComponent(const std::function<void(SceneComponent&)>& visit) {
  for (std::size_t i = 0; i < componentOrder_.size(); ++i) {
    SceneComponent* component = LookupComponent(componentOrder_[i]);
    if (component && !component->removed_) visit(*component);
  }
}

void Scene::RunStart() {
  if (!startsMayBeDue_) return;
  startsMayBeDue_ = false;
  std::vector<SlotId> pending;
  // Components woken by a Start hook go into the emptied queue and wait for the next RunStart.
  pending.swap(pendingStart_);
  for (SlotId id : pending) {
    SceneComponent* component = LookupComponent(id);
    if (!component || component->started_ || component->removed_) continue;
    ObjectRecord* record = Find(component->object_.id());
    if (record && !record->destroying && component->isActiveAndEnabled()) {
      component->started_ = true;
      ++visualVersion_;
      component->Start();
    } else {
      // Kept for later: RefreshListing sets startsMayBeDue_ again when the component becomes
      // enabled and active.
      pendingStart_.push_back(id);
    }
  }
}

namespace {

// The count is taken first, so components added by a hook are not visited, and the second bound
// covers a list that shrank. Unlike RunListed, this does not ask whether Start has run.
template <class Hook>
void RunOnActive(Scene& scene, std::vector<SlotId>& order, Hook hook) {
  std::size_t count = order.size();
  for (std::size_t i = 0; i < count && i < order.size(); ++i) {
    SceneComponent* component = scene.LookupComponent(order[i]);
    if (!component || component->isRemoved()) continue;
    Scene::ObjectRecord* record = scene.Find(component->gameObject().id());
    if (!record || record->destroying || !component->isActiveAndEnabled()) continue;
    hook(*component);
  }
}

}  // namespace

// The list may change under the hooks; the walk goes on after the serial it visited last, so a
// component is visited at most once and in order, as a walk over all components would.
template <class Hook>
void Scene::RunListed(const std::vector<SlotId>& list, Hook hook) {
  std::size_t i = 0;
  while (i < list.size()) {
    const SlotId id = list[i];
    SceneComponent* component = LookupComponent(id);
    // A component is listed as soon as it is enabled and active, so started_ is what holds back
    // its updates until RunStart has called Start.
    if (component && !component->removed_ && component->started_ && component->enabled_) {
      const ObjectRecord* record = Find(component->object_.id());
      if (record && !record->destroying && record->activeInHierarchy) hook(*component);
    }
    // With serials {3, 5, 8}, if the hook of 5 unlists 3, index 1 now holds 8. That is not 5, so
    // the search for the first serial above 5 gives index 1 again and 8 is not skipped.
    if (i < list.size() && list[i].serial == id.serial) {
      ++i;
    } else {
      i = static_cast<std::size_t>(
          std::upper_bound(list.begin(), list.end(), id.serial,
                           [](std::uint64_t serial, SlotId entry) { return serial < entry.serial; }) -
          list.begin());
    }
  }
}

void Scene::RunUpdate() {
  RunListed(updateList_, [](SceneComponent& c) { c.Update(); });
}

void Scene::RunFixedUpdate() {
  RunListed(fixedUpdateList_, [](SceneComponent& c) { c.FixedUpdate(); });
}

void Scene::RunFocus(bool hasFocus) {
  RunOnActive(*this, componentOrder_, [&](SceneComponent& c) { c.OnApplicationFocus(hasFocus); });
}

void Scene::RunPause(bool paused) {
  RunOnActive(*this, componentOrder_, [&](SceneComponent& c) { c.OnApplicationPause(paused); });
}

SceneObject Scene::Instantiate(SceneObject original, SceneObject parent) {
  assert(original && "copy of a destroyed object");
  // The pair lists are kept between copies, so a copy allocates only what it creates; taken out while
  // in use, since a hook run further down may copy a template of its own.
  SlotPairs objects = std::move(copiedObjects_);
  SlotPairs components = std::move(copiedComponents_);
  objects.clear();
  components.clear();
  SceneObject copy;
  CopyTree(original.id(), parent, copy, objects, components);
  // A copy without a parent takes over the original's world position and angles. A copy with a
  // parent keeps the local values from CopyTree, so it sits under the new parent as the original
  // sat under its own.
  if (!parent) {
    ObjectRecord& record = Get(copy.id());
    record.localPosition = original.position();
    record.localEuler = original.eulerAngles();
    MarkTransformChanged(record);
  }
  // CopyTree adds pairs in tree order, which need not be serial order, while CopyOf searches by
  // halves and needs them sorted.
  std::sort(objects.begin(), objects.end(), BySourceSerial);
  std::sort(components.begin(), components.end(), BySourceSerial);
  TemplateRemap remap(objects, components);
  // Runs once the whole tree exists and before anything wakes, so Awake already sees references to
  // the copies, even to objects further down.
  for (auto& [from, to] : components) LookupComponent(to)->RemapReferences(remap);
  copiedObjects_ = std::move(objects);
  copiedComponents_ = std::move(components);
  // In an outer load Activate returns at once, and EndLoad wakes the copy instead.
  if (IsActiveInHierarchy(copy.id())) ActivateTree(copy.id());
  return copy;
}

void Scene::CopyTree(SlotId source, SceneObject parent, SceneObject& rootCopy, SlotPairs& objects,
                     SlotPairs& components) {
  // Records live on the heap of their own: this stays valid while objects are created. Only the copy
  // gains components and children below; the counts are taken first, so that a template copied under
  // itself is copied as it was, not again and again.
  ObjectRecord& from = Get(source);
  const std::size_t componentCount = from.components.size();
  const std::size_t childCount = from.children.size();
  SceneObject copy = CreateObject(from.name, parent);
  // Only the outermost call finds this empty, so the caller gets the top of the copied tree.
  if (!rootCopy) rootCopy = copy;
  ObjectRecord& to = Get(copy.id());
  to.tag = from.tag;
  to.layer = from.layer;
  to.activeSelf = from.activeSelf;
  to.localPosition = from.localPosition;
  to.localScale = from.localScale;
  to.localEuler = from.localEuler;
  to.ownStamp = ++transformStamps_;
  const ObjectRecord* toParent = Find(to.parent.id());
  // CreateObject took the new object for active, so this is worked out again from the copied
  // activeSelf. It must come before AddComponent, which lists components by it.
  to.activeInHierarchy = to.activeSelf && (!toParent || toParent->activeInHierarchy);
  objects.emplace_back(source, copy.id());
  to.components.reserve(componentCount);
  // Keeps AddComponent from waking clones whose references still point into the template. The
  // counter is lowered directly and not through EndLoad, which would walk all components of the
  // scene.
  ++loading_;
  for (std::size_t i = 0; i < componentCount; ++i) {
    SceneComponent* original = from.components[i].get();
    // A component waiting for its removal is not carried over to the copy.
    if (original->removed_) continue;
    SceneComponent* clone = AddComponent(copy.id(), original->CloneComponent());
    components.emplace_back(original->id_, clone->id_);
  }
  --loading_;
  to.children.reserve(childCount);
  for (std::size_t i = 0; i < childCount; ++i) CopyTree(from.children[i].id(), copy, rootCopy, objects, components);
}
