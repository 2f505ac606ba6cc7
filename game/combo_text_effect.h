#pragma once

#include <vector>

#include "platform/core/content_id.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"

class LegacyAnimation;
class TextLabel;
class UIImage;

// The combo banner, the points of one clear step and the floating "{0} COMBO" texts.
class ComboTextEffect : public Component<ComboTextEffect> {
 public:
  static Ref<ComboTextEffect> instance;

  // Banners: entry 0 for a combo of 2, entry 1 for 3, ...; the last serves every higher combo.
  std::vector<SpriteId> textEffect;
  Ref<LegacyAnimation> comboxObj;
  Ref<LegacyAnimation> scoreObj;
  Ref<TextLabel> scoreText;
  Ref<UIImage> effectImage;

  void Awake() override;
  void RemapReferences(ReferenceRemap& remap) override;

  void ShowScore(int score);
  void ShowTextEffect(int combo);
  // Throws a combo text at the cleared row: it jumps up, spins a little and falls away.
  void ShowCombo(int pos_y, int comboScore);
};
