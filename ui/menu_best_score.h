#pragma once

#include "platform/gui/rich_text_label.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"

// The menu's best score: that of the board chosen, as the choice changes and as games raise it.
class MenuBestScore : public Component<MenuBestScore> {
 public:
  Ref<RichTextLabel> figure;

  void Update() override;
  void RemapReferences(ReferenceRemap& remap) override;

 private:
  int shown_ = -1;
};
