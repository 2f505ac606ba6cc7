/*
 * Carries out the calls on an object handle by looking up its record in the current scene each
 * time. Points move between spaces by two mirrored walks of the parent chain: going up applies
 * scale, z rotation and translation at each level, going down undoes them in reverse, root first.
 * World position and angles are cached in the record under the scene's stamp and recomputed once
 * that stamp moves. Parent, activity and destruction changes are handed to the scene, while
 * sibling order is edited here.
 */
#include "platform/scene/scene_object.h"

#include <array>
#include <cmath>
#include <numbers>

#include "platform/scene/scene.h"

namespace {

// The id must name a live object; Get asserts on a dead one.
Scene::ObjectRecord& RecordOf(SlotId id) { return Scene::Current().Get(id); }

// Turns x and y and leaves z alone: (1, 0) at 90 degrees becomes (0, 1). Zero degrees returns the
// input exactly, with no rounding from the trigonometry.
Vec3 RotateZ(Vec3 v, float degrees) {
  if (degrees == 0) return v;
  float radians = degrees * std::numbers::pi_v<float> / 180.0f;
  float c = std::cos(radians);
  float s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// From the local space of `record` up to the world, one level at a time.
Vec3 TransformUp(Scene& scene, const Scene::ObjectRecord* record, Vec3 point) {
  // A null record returns the point unchanged, which is what a root's own position relies on.
  // Example: (1, 0, 0) with scale 2, rotation 90 and position (5, 0, 0) is scaled to (2, 0, 0),
  // turned to (0, 2, 0) and moved to (5, 2, 0).
  for (; record; record = scene.Find(record->parent.id())) {
    const Vec3 scaled{point.x * record->localScale.x, point.y * record->localScale.y, point.z * record->localScale.z};
    point = RotateZ(scaled, record->localEuler.z) + record->localPosition;
  }
  return point;
}

// One level down: from the parent's space into the local space of `record`.
Vec3 IntoLocal(const Scene::ObjectRecord& record, Vec3 inParent) {
  // The steps of TransformUp undone in reverse: (5, 2, 0) less the position is (0, 2, 0), turned
  // back by 90 degrees is (2, 0, 0), and divided by scale 2 is (1, 0, 0).
  const Vec3 rotated = RotateZ(inParent - record.localPosition, -record.localEuler.z);
  // Most levels are unscaled, and a division by 1 gives its dividend exactly: the divisions are skipped.
  auto divide = [](float v, float s) { return s == 1 ? v : s == 0 ? 0.0f : v / s; };
  // An axis with scale 0 has no inverse and yields 0, which keeps infinities and NaN out of stored
  // positions.
  return {divide(rotated.x, record.localScale.x), divide(rotated.y, record.localScale.y),
          divide(rotated.z, record.localScale.z)};
}

// From the world down to the local space of `record`, the root's level first. Tweens move objects in
// world space every frame, so the chain is gathered in a loop rather than by recursion.
Vec3 TransformDown(Scene& scene, const Scene::ObjectRecord& record, Vec3 world) {
  constexpr std::size_t kDepth = 16;
  std::array<const Scene::ObjectRecord*, kDepth> chain;
  std::size_t depth = 0;
  const Scene::ObjectRecord* level = &record;
  // chain[0] is the record itself and later entries lie nearer the root, so emptying the array
  // from its end runs root first. With 20 levels, the nearest 16 are gathered here and the
  // recursive call handles the 4 above them.
  for (; level && depth < kDepth; level = scene.Find(level->parent.id())) chain[depth++] = level;
  // Deeper than the chain holds: the levels above it first.
  Vec3 point = level ? TransformDown(scene, *level, world) : world;
  while (depth > 0) point = IntoLocal(*chain[--depth], point);
  return point;
}

}  // namespace

SceneObject SceneObject::Create(std::string_view name, SceneObject parent) {
  return Scene::Current().CreateObject(name, parent);
}

SceneObject SceneObject::Instantiate(SceneObject original, SceneObject parent) {
  return Scene::Current().Instantiate(original, parent);
}

SceneObject SceneObject::FindByName(std::string_view name) {
  // Each root's whole subtree is searched before the next root, so a deep match under an earlier
  // root wins over a later root of that name.
  for (const SceneObject& root : Scene::Current().RootObjects()) {
    if (root.name() == name) return root;
    if (SceneObject found = root.FindInDescendants(name)) return found;
  }
  return {};
}

const std::string& SceneObject::name() const { return RecordOf(id_).name; }
void SceneObject::SetName(std::string_view name) const { RecordOf(id_).name.assign(name); }
const std::string& SceneObject::tag() const { return RecordOf(id_).tag; }
void SceneObject::SetTag(std::string_view tag) const {
  RecordOf(id_).tag = std::string(tag);
  Scene::Current().NoteStructureChange();
}
int SceneObject::layer() const { return RecordOf(id_).layer; }
void SceneObject::SetLayer(int layer) const { RecordOf(id_).layer = layer; }

bool SceneObject::activeSelf() const { return RecordOf(id_).activeSelf; }
bool SceneObject::activeInHierarchy() const { return Scene::Current().IsActiveInHierarchy(id_); }
void SceneObject::SetActive(bool active) const { Scene::Current().SetActive(*this, active); }

Vec3 SceneObject::TransformPoint(Vec3 local) const {
  Scene& scene = Scene::Current();
  return TransformUp(scene, &scene.Get(id_), local);
}

Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
  Scene& scene = Scene::Current();
  return TransformDown(scene, scene.Get(id_), world);
}

// World values are computed the same way whether cached or not, so a cached value is the same number.
Vec3 SceneObject::position() const {
  Scene& scene = Scene::Current();
  Scene::ObjectRecord& record = scene.Get(id_);
  const std::uint64_t stamp = scene.WorldStamp(record);
  if (record.positionStamp != stamp) {
    // Starts at the parent, since localPosition is already in the parent's space; the object's own
    // rotation and scale do not move its origin.
    record.worldPosition = TransformUp(scene, scene.Find(record.parent.id()), record.localPosition);
    record.positionStamp = stamp;
  }
  return record.worldPosition;
}

void SceneObject::SetPosition(Vec3 position) const {
  Scene& scene = Scene::Current();
  Scene::ObjectRecord& record = scene.Get(id_);
  const Scene::ObjectRecord* parent = scene.Find(record.parent.id());
  // If an ancestor has scale 0 on an axis, the local value there becomes 0, and position() may
  // then differ from what was set.
  record.localPosition = parent ? TransformDown(scene, *parent, position) : position;
  scene.MarkTransformChanged(record);
}

Vec3 SceneObject::localPosition() const { return RecordOf(id_).localPosition; }
void SceneObject::SetLocalPosition(Vec3 position) const {
  Scene::ObjectRecord& record = RecordOf(id_);
  record.localPosition = position;
  // Must accompany each write to a local transform field, or this object and its descendants keep
  // serving cached world values.
  Scene::Current().MarkTransformChanged(record);
}
Vec3 SceneObject::localScale() const { return RecordOf(id_).localScale; }
void SceneObject::SetLocalScale(Vec3 scale) const {
  Scene::ObjectRecord& record = RecordOf(id_);
  record.localScale = scale;
  Scene::Current().MarkTransformChanged(record);
}
Vec3 SceneObject::localEulerAngles() const { return RecordOf(id_).localEuler; }
void SceneObject::SetLocalEulerAngles(Vec3 degrees) const {
  Scene::ObjectRecord& record = RecordOf(id_);
  record.localEuler = degrees;
  Scene::Current().MarkTransformChanged(record);
}

Vec3 SceneObject::eulerAngles() const {
  Scene& scene = Scene::Current();
  Scene::ObjectRecord& record = scene.Get(id_);
  const std::uint64_t stamp = scene.WorldStamp(record);
  if (record.eulerStamp != stamp) {
    const Scene::ObjectRecord* parent = scene.Find(record.parent.id());
    // World angles are the plain sum up the chain, not wrapped: a parent at 350 and a local 20
    // give 370. The recursion fills the ancestors' caches as well.
    record.worldEuler = parent ? SceneObject(parent->id).eulerAngles() + record.localEuler : record.localEuler;
    record.eulerStamp = stamp;
  }
  return record.worldEuler;
}

std::uint64_t SceneObject::transformStamp() const {
  Scene& scene = Scene::Current();
  return scene.WorldStamp(scene.Get(id_));
}

SceneObject SceneObject::parent() const {
  SceneObject parent = RecordOf(id_).parent;
  // A parent that is gone is returned as an unset handle, not as its stale id.
  return parent ? parent : SceneObject();
}

void SceneObject::SetParent(SceneObject parent, bool worldPositionStays) const {
  Scene::Current().SetParent(*this, parent, worldPositionStays);
}

int SceneObject::childCount() const { return static_cast<int>(RecordOf(id_).children.size()); }
SceneObject SceneObject::GetChild(int index) const {
  // An index out of range throws std::out_of_range; a negative one converts to a huge value and
  // throws too.
  return RecordOf(id_).children.at(static_cast<std::size_t>(index));
}
// Returned by value, so a caller can reparent or reorder the children while walking the result.
std::vector<SceneObject> SceneObject::children() const { return RecordOf(id_).children; }

SceneObject SceneObject::Find(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (const SceneObject& child : RecordOf(id_).children) {
    if (child.name() != head) continue;
    if (slash == std::string_view::npos) return child;
    // If the rest of the path is not found here, the loop goes on to later siblings of the same
    // name: "a/b" succeeds when only the second "a" has a "b".
    if (SceneObject found = child.Find(path.substr(slash + 1))) return found;
  }
  return {};
}

SceneObject SceneObject::FindInDescendants(std::string_view name) const {
  // Direct children are tested first, then each child's subtree is searched in full. A match three
  // levels down under the first child is therefore returned before one two levels down under the
  // second.
  for (const SceneObject& child : RecordOf(id_).children) {
    if (child.name() == name) return child;
  }
  for (const SceneObject& child : RecordOf(id_).children) {
    if (SceneObject found = child.FindInDescendants(name)) return found;
  }
  return {};
}

int SceneObject::GetSiblingIndex() const {
  SceneObject up = parent();
  // An object without a parent reports 0, the same as a first child.
  if (!up) return 0;
  const auto& siblings = RecordOf(up.id()).children;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].id() == id_) return static_cast<int>(i);
  }
  return 0;
}

void SceneObject::SetAsLastSibling() const {
  SceneObject up = parent();
  if (!up) return;
  auto& siblings = RecordOf(up.id()).children;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].id() == id_) {
      // Later siblings move up by one: moving a in [a, b, c] gives [b, c, a].
      siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(i));
      siblings.push_back(*this);
      // Interface elements draw in sibling order.
      scene_detail::NoteVisualChange();
      return;
    }
  }
}

void SceneObject::MarkPersistent() const {
  // The flag is kept on the topmost ancestor, so marking a child marks the whole tree it belongs
  // to.
  SceneObject root = *this;
  while (root.parent()) root = root.parent();
  RecordOf(root.id_).persistent = true;
}

bool SceneObject::isPersistent() const {
  // Read from the root at the time of the call, so an object moved under another root answers with
  // that root's flag.
  SceneObject root = *this;
  while (root.parent()) root = root.parent();
  return RecordOf(root.id_).persistent;
}

void SceneObject::Destroy() const { Scene::Current().MarkDestroy(*this); }
bool SceneObject::isDestroying() const { return RecordOf(id_).destroying; }

void SceneObject::RemoveComponent(SceneComponent* component) { Scene::Current().RemoveComponent(component); }
