#pragma once

#include "platform/core/math_types.h"
#include "platform/graphics/camera.h"
#include "platform/gui/rect_transform.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_object.h"
#include "ui/i_set_up_when_play.h"
#include "ui/i_window_change_action.h"

// Fits the camera to the screen shape and the chosen board: moves its own object (the camera rig) and the
// background for the large board, and sets the orthographic size from the screen's aspect. Where that
// leaves part of the board (its frame and preview row) outside the room the interface keeps for it
// (short of the banner, the score and the booster bar), the board is drawn smaller and centred in the room.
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
  // The interface rectangle the board keeps inside; none: the whole screen is the board's.
  Ref<RectTransform> boardRoom;
  // What must show of each board, in world units: its frame and the preview row under it.
  UIRect boardFrame8x10;
  UIRect boardFrame10x12;

  void Start() override;
  void RemapReferences(ReferenceRemap& remap) override;

  void SetUp() override;
  void Initialize();
  // Shrinks and centres the board into `boardRoom` when the aspect's fit leaves it outside; idempotent.
  void FitToRoom();
  void WindowChangeStart() override { Initialize(); }
  // The room's panel settles during the frames after a change: the fit follows it.
  void WindowChangeUpdate() override { FitToRoom(); }

 private:
  // The camera as the aspect alone fits it, before the room's correction.
  Vec3 fittedPosition_;
  float fittedSize_ = 0;
};
