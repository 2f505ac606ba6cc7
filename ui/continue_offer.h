#pragma once

#include "platform/gui/rich_text_label.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_object.h"

// The menu's offer to go on with the game kept from an earlier run or left for the menu: its control shows
// only while a save this build can resume is stored, with the saved score.
class ContinueOffer : public Component<ContinueOffer> {
 public:
  SceneObject button;
  Ref<RichTextLabel> scoreText;

  void OnEnable() override;
  void Start() override;

  void Refresh();
  void OnEventContinue();
};
