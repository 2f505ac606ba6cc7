#pragma once

#include <cstddef>
#include <vector>

#include "platform/graphics/particle_effect.h"
#include "platform/graphics/sprite_renderer.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"

// The reward of a cleared row: a flash along it and a burst of sparks as long as the row, both stronger as
// the combo grows, toned down with reduced motion. It plays over the clear's own waits and changes nothing
// on the board.
class ClearEffects : public Component<ClearEffects> {
 public:
  static Ref<ClearEffects> instance;

  // Ready flashes and bursts, taken in turn: more than one clear step takes rows.
  std::vector<Ref<SpriteRenderer>> flashes;
  std::vector<Ref<ParticleEffect>> bursts;
  float flashSeconds = 0.45f;
  // The share of the motion left with reduced motion.
  float reducedShare = 0.4f;

  void Awake() override;
  void RemapReferences(ReferenceRemap& remap) override;

  // Row `row` of the board was found full as the `combo`th row of a series.
  void RowCleared(int row, int combo);
  // How strong a clear of that place in a series is: 1 for the first row, growing to 3.
  static float Strength(int combo);

 private:
  std::size_t next_ = 0;
};
