#pragma once

#include "platform/graphics/sprite_renderer.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"

// The warning over the top two rows pulses while it shows, and sounds a soft alarm the first time it
// shows in a game. With reduced motion it only breathes a little.
class WarningPulse : public Component<WarningPulse> {
 public:
  Ref<SpriteRenderer> area;
  // Seconds of one pulse, and the faintest alpha it fades to.
  float period = 0.9f;
  float faintest = 0.35f;
  float reducedFaintest = 0.8f;

  void OnEnable() override;
  void Update() override;
  void RemapReferences(ReferenceRemap& remap) override;

 private:
  float elapsed_ = 0;
  bool reduced_ = false;
  int alarmedInGame_ = -1;
};
