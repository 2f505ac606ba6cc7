#pragma once

#include <vector>

#include "platform/core/content_id.h"
#include "platform/gui/ui_image.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"

// The switches of the game's motion, beside the sound and music switches: on, every shake and burst plays
// in full; off, they are toned down (MotionPreference).
class MotionSwitch : public Component<MotionSwitch> {
 public:
  std::vector<Ref<UIImage>> icons;
  SpriteId motionOn;
  SpriteId motionOff;

  void Start() override;
  void RemapReferences(ReferenceRemap& remap) override;

  void OnEventMotion();
  void ShowState();
};
