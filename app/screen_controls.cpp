/*
 * Finds a button by name and judges whether a player could reach it, by walking the current
 * scene's tree. The tree is flattened depth first, each parent before its children, and a later
 * place in that list counts as drawn on top. Each public call builds the list afresh, so the
 * answer holds for the scene as it is then.
 */
#include "app/screen_controls.h"

#include <vector>

#include "platform/gui/canvas_group.h"
#include "platform/scene/scene.h"

namespace screen_controls {

namespace {

void CollectInDrawOrder(SceneObject object, std::vector<SceneObject>& order) {
  order.push_back(object);
  for (const SceneObject& child : object.children()) CollectInDrawOrder(child, order);
}

std::vector<SceneObject> DrawOrder() {
  std::vector<SceneObject> order;
  for (const SceneObject& root : Scene::Current().RootObjects()) CollectInDrawOrder(root, order);
  return order;
}

bool IsInside(SceneObject object, SceneObject ancestor) {
  for (SceneObject up = object; up; up = up.parent()) {
    if (up == ancestor) return true;
  }
  return false;
}

// On a device a press on a covered control lands on the screen over it.
bool IsCovered(SceneObject control, const std::vector<SceneObject>& drawOrder) {
  bool after = false;
  for (const SceneObject& object : drawOrder) {
    if (object == control) {
      after = true;
      continue;
    }
    // The control's own children follow it in the list; without the kinship test, a blocking group
    // on one of them would count as cover.
    if (!after || !object.activeInHierarchy() || IsInside(object, control) || IsInside(control, object)) continue;
    Ref<CanvasGroup> group = object.GetComponent<CanvasGroup>();
    if (group && group->blocksRaycasts) return true;
  }
  return false;
}

bool IsOnScreen(SceneObject control, const std::vector<SceneObject>& drawOrder) {
  return control.activeInHierarchy() && !IsCovered(control, drawOrder);
}

}  // namespace

bool IsOnScreen(SceneObject control) { return IsOnScreen(control, DrawOrder()); }

Ref<Button> Find(const std::string& name) {
  const std::vector<SceneObject> drawOrder = DrawOrder();
  Ref<Button> found;
  for (const SceneObject& object : drawOrder) {
    if (object.name() != name) continue;
    Ref<Button> candidate = object.GetComponent<Button>();
    if (!candidate) continue;
    // The first match stays as the fallback even when off screen. With matches hidden, shown,
    // shown, the second is returned.
    if (!found || (IsOnScreen(object, drawOrder) && !IsOnScreen(found->gameObject(), drawOrder))) found = candidate;
  }
  return found;
}

}  // namespace screen_controls
