#pragma once

#include "platform/gui/rich_text_label.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"

// The menu's best score: that of the board chosen, read whenever the menu shows and when the choice
// changes.
class MenuBestScore : public Component<MenuBestScore> {
 public:
  Ref<RichTextLabel> figure;

  void Start() override;
  void OnEnable() override;
  void RemapReferences(ReferenceRemap& remap) override;

  void Refresh();
};
