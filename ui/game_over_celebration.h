#pragma once

#include "platform/animation/legacy_animation.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"

// On the game-over screen: a game that beat the best score it began with is crowned with a ribbon and a
// fanfare after the game-over tune.
class GameOverCelebration : public Component<GameOverCelebration> {
 public:
  Ref<LegacyAnimation> ribbon;

  void OnEnable() override;
  void RemapReferences(ReferenceRemap& remap) override;
};
