/*
 * Climbs from the object through its ancestors: an enabled non-interactable group refuses at once,
 * and one that ignores its parents ends the climb.
 */
#include "platform/gui/canvas_group.h"

bool CanvasGroup::AllowsInteraction(SceneObject object) {
  for (SceneObject current = object; current; current = current.parent()) {
    bool stop = false;
    for (const Ref<CanvasGroup>& group : current.GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      if (!group->interactable) return false;
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) return true;
  }
  return true;
}
