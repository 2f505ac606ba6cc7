#pragma once

#include "platform/core/math_types.h"
#include "platform/gui/button.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_object.h"

class Device;
class InputState;
class Scene;

// Routes the pointer to interface controls as a device's event system does. At the input step of each
// frame a press is hit-tested against the canvases, topmost first: the first graphic that takes rays
// (its `raycastTarget`, under groups that block rays) catches it, and the control on that object or its
// nearest ancestor gets the press. A release over the same control clicks it. Nothing else is told.
// The board and other world input read the raw pointer, which sees every press, as on a device.
class EventSystem {
 public:
  // Step 1 of the frame, once the input is latched.
  void Process(Scene& scene, const InputState& input, const Device& device);

  // The topmost object whose graphic takes a touch at that screen point, or none.
  static SceneObject Raycast(Scene& scene, const Device& device, Vec2 screen);
  // The control a press at that point reaches, or none (an image that is no control caught it).
  static Ref<Button> ControlAt(Scene& scene, const Device& device, Vec2 screen);

  // The control holding the current press, if any.
  Ref<Button> pressedControl() const { return pressed_; }

 private:
  Ref<Button> pressed_;
};
