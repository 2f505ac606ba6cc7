/*
 * Shows a cleared row by reusing prepared scene objects instead of creating new ones. RowCleared
 * turns the combo into a strength, scales it by the motion share, and starts one flash and one
 * burst picked by the running counter next_.
 */
#include "game/clear_effects.h"

#include <algorithm>
#include <cmath>

#include "game/playing_controller.h"
#include "platform/animation/tween.h"
#include "platform/scene/engine.h"
#include "ui/motion_preference.h"

Ref<ClearEffects> ClearEffects::instance;

namespace {

// The initializer runs during static initialization, which is how the reset gets registered
// without a call from elsewhere.
const bool resetRegistered = [] {
  Engine::RegisterStaticReset([] { ClearEffects::instance = {}; });
  return true;
}();

constexpr float kMostStrength = 3;

}  // namespace

void ClearEffects::Awake() { instance = Ref<ClearEffects>(this); }

void ClearEffects::RemapReferences(ReferenceRemap& remap) {
  remap.Remap(flashes);
  remap.Remap(bursts);
}

// Combo 1 gives 1, combo 2 gives 1.4, and from combo 6 on it stays at 3; zero or less counts as 1.
float ClearEffects::Strength(int combo) {
  return std::min(1 + 0.4f * static_cast<float>(std::max(combo, 1) - 1), kMostStrength);
}

void ClearEffects::RowCleared(int row, int combo) {
  const int columns = PlayingController::gridWidth;
  const float width = static_cast<float>(columns);
  // Cell centres lie on whole numbers, so 8 columns have their middle at 3.5.
  const Vec3 middle{(width - 1) * 0.5f, static_cast<float>(row), 0};
  const float strength = Strength(combo);
  const float motion = MotionPreference::Share(reducedShare);
  if (!flashes.empty()) {
    const Ref<SpriteRenderer>& flash = flashes[next_ % flashes.size()];
    if (flash) {
      SceneObject object = flash->gameObject();
      // A reused flash may still be fading from an earlier row, and that tween would fight the new
      // one.
      Tween::Kill(object);
      object.SetPosition(middle);
      object.SetLocalScale({width, 1, 1});
      flash->color.a = std::min(1.0f, 0.55f + 0.15f * strength) * (0.5f + 0.5f * motion);
      scene_detail::NoteVisualChange();
      object.SetActive(true);
      Tween::Fade(flash, 0, flashSeconds).SetEase(Ease::OutQuad);
      // It swells out of the row, more for a longer series.
      Tween::Scale(object, {width, 1 + 0.45f * strength * motion, 1}, flashSeconds).SetEase(Ease::OutQuad);
    }
  }
  if (!bursts.empty()) {
    const Ref<ParticleEffect>& burst = bursts[next_ % bursts.size()];
    if (burst) {
      burst->gameObject().SetPosition(middle);
      burst->lineLength = width;
      // For 8 columns at strength 1 this is 16 particles, or 6 with a motion share of 0.4; never
      // under 4.
      burst->particles = std::max(4, static_cast<int>(std::lround(2 * width * strength * motion)));
      burst->reach = 0.7f * strength * motion;
      burst->particleSize = 0.18f + 0.06f * strength;
      burst->gameObject().SetActive(true);
      burst->Play();
    }
  }
  ++next_;
}
