/*
 * Turns pointer presses and releases into button clicks. Both are hit-tested through the
 * interface's draw order, then resolved to the nearest button at or above the object hit. The
 * button found at the press is kept between frames until the release, and is clicked only if the
 * release finds the same one.
 */
#include "platform/gui/event_system.h"

#include <cmath>

#include "platform/device/device.h"
#include "platform/gui/canvas_group.h"
#include "platform/gui/graphic.h"
#include "platform/gui/ui_layout.h"
#include "platform/input/input_state.h"
#include "platform/scene/scene.h"

namespace {

// Negative sizes are read as extending left or down: x 10 with width -4 covers 6 up to 10. The far
// edges are excluded, so two boxes that share an edge don't both contain a point on it.
bool Contains(const UIRect& rect, Vec2 point) {
  const float left = rect.width < 0 ? rect.x + rect.width : rect.x;
  const float bottom = rect.height < 0 ? rect.y + rect.height : rect.y;
  return point.x >= left && point.x < left + std::abs(rect.width) && point.y >= bottom &&
         point.y < bottom + std::abs(rect.height);
}

bool TakesRays(SceneObject object) {
  for (const Ref<Graphic>& graphic : object.GetComponents<Graphic>()) {
    if (graphic->enabled() && graphic->raycastTarget) return true;
  }
  return false;
}

// Groups that let rays through (a faded-out screen) make everything under them transparent to touches.
bool GroupsBlockRays(SceneObject object) {
  // An enabled group that lets rays through wins over ignoreParentGroups on the same object,
  // because the climb stops only after the object's groups have been checked.
  for (SceneObject current = object; current; current = current.parent()) {
    bool stop = false;
    for (const Ref<CanvasGroup>& group : current.GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      if (!group->blocksRaycasts) return false;
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) return true;
  }
  return true;
}

// The nearest button is returned even when it can't be used. It still takes the press, and Click()
// then refuses it, so no button further up is clicked instead.
Ref<Button> ControlOf(SceneObject object) {
  for (SceneObject current = object; current; current = current.parent()) {
    Ref<Button> button = current.GetComponent<Button>();
    if (button) return button;
  }
  return {};
}

}  // namespace

SceneObject EventSystem::Raycast(Scene& scene, const Device& device, Vec2 screen) {
  SceneObject top;
  ui_layout::VisitInDrawOrder(scene, device.screenWidth, device.screenHeight,
                              [&](SceneObject object, const UIRect& rect) {
                                if (Contains(rect, screen) && TakesRays(object) && GroupsBlockRays(object)) {
                                  // Later visits draw on top, so overwriting leaves the topmost
                                  // hit.
                                  top = object;
                                }
                              });
  return top;
}

Ref<Button> EventSystem::ControlAt(Scene& scene, const Device& device, Vec2 screen) {
  const SceneObject hit = Raycast(scene, device, screen);
  return hit ? ControlOf(hit) : Ref<Button>();
}

void EventSystem::Process(Scene& scene, const InputState& input, const Device& device) {
  // The press is handled before the release, so a tap that starts and ends within one frame can
  // still click. A press that reaches no control clears the stored one.
  if (input.pointerPressedThisFrame()) pressed_ = ControlAt(scene, device, input.pointerPosition());
  if (!input.pointerReleasedThisFrame()) return;
  const Ref<Button> released = ControlAt(scene, device, input.pointerPosition());
  const Ref<Button> pressed = pressed_;
  // Cleared before the click, so listeners already find no control pressed.
  pressed_ = {};
  if (pressed && released == pressed) pressed->Click();
}
