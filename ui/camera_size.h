#pragma once

#include "platform/core/math_types.h"
#include "platform/graphics/camera.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_object.h"
#include "ui/i_set_up_when_play.h"
#include "ui/i_window_change_action.h"

// Fits the camera to the screen shape and the chosen board: moves its own object (the camera rig) and the
// background for the large board, and sets the orthographic size from the screen's aspect.
class CameraSize : public Component<CameraSize>, public ISetUpWhenPlay, public IWindowChangeAction {
 public:
  Ref<Camera> cameraObj;
  SceneObject backGround;
  float sizeCamera = 1;
  // Screen height / width, to 2 decimals.
  float aspect = 1;
  Vec3 originPosition;
  Vec3 originBGPosition;
  float sizeCameraInBoard10x12 = 0;

  void Start() override;
  void RemapReferences(ReferenceRemap& remap) override;

  void SetUp() override;
  void Initialize();
  void WindowChangeStart() override { Initialize(); }
  void WindowChangeUpdate() override {}
};
