#pragma once

#include "platform/gui/rich_text_label.h"
#include "platform/gui/ui_image.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/frame_routine.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_object.h"

// The offer to go on after a lost game: a digit and a fill count five seconds down, after a first second
// at full time, and the game ends when they run out. The count stands still while the app is in the
// background.
class SecondChance : public Component<SecondChance> {
 public:
  Ref<RichTextLabel> durationText;
  SceneObject popupSecondChance;
  Ref<UIImage> fillSecondChance;
  float duration = 0;
  float timeSecondChance = 5;
  bool isUpdate = false;

  void Update() override;

  void Show();
  void OnEventReset();

 private:
  FrameRoutine CountDown();
  void ShowTime(float seconds, float fill);

  RoutineHandle countDown_;
  // The first second at full time is under way, and how much of it the app spent in the background.
  bool waitingFullTime_ = false;
  float heldFullTime_ = 0;
};
