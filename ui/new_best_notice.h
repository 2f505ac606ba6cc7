#pragma once

#include "platform/animation/legacy_animation.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"

// "New best!" once in a game, the moment its score passes the best score the game began with.
class NewBestNotice : public Component<NewBestNotice> {
 public:
  // The banner, shown by its animation, which hides it at its end.
  Ref<LegacyAnimation> banner;

  void Update() override;
  void RemapReferences(ReferenceRemap& remap) override;

 private:
  int shownInGame_ = -1;
};
