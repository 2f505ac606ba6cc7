/*
 * Moves scene objects sideways along a fading sine wave and then sets them back on their resting
 * position. Shake adds or restarts an entry and wakes the component. Update advances the entries,
 * drops those that have run out or lost their target, and puts the component to sleep once none is
 * left.
 */
#include "ui/shake_effect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/scene/engine.h"
#include "ui/motion_preference.h"

Ref<ShakeEffect> ShakeEffect::instance;

namespace {

const bool resetRegistered = [] {
  Engine::RegisterStaticReset([] { ShakeEffect::instance = {}; });
  return true;
}();

}  // namespace

void ShakeEffect::Awake() { instance = Ref<ShakeEffect>(this); }

void ShakeEffect::Shake(SceneObject target, float strength) {
  if (!target) return;
  const float swing = amplitude * strength * MotionPreference::Share(reducedShare);
  for (Shaking& shaking : shaking_) {
    if (shaking.target != target) continue;
    // The stored rest is kept on purpose: reading localPosition again in mid-swing would take the
    // offset for the new rest and leave the object displaced.
    shaking.elapsed = 0;
    shaking.swing = swing;
    return;
  }
  shaking_.push_back({target, target.localPosition(), 0, swing});
  SetEnabled(true);
}

bool ShakeEffect::IsShaking(SceneObject target) const {
  return std::any_of(shaking_.begin(), shaking_.end(), [&](const Shaking& s) { return s.target == target; });
}

void ShakeEffect::Start() {
  // Asleep until something shakes: an idle frame pays nothing for it.
  if (shaking_.empty()) SetEnabled(false);
}

void ShakeEffect::Update() {
  const float dt = Time::deltaTime();
  for (Shaking& shaking : shaking_) {
    if (!shaking.target) continue;
    shaking.elapsed += dt;
    // Fades the swing linearly: with seconds at 0.28, half of it is left after 0.14.
    const float left = std::max(0.0f, 1 - shaking.elapsed / seconds);
    const float offset = shaking.swing * left * std::sin(2 * std::numbers::pi_v<float> * frequency * shaking.elapsed);
    shaking.target.SetLocalPosition(shaking.elapsed >= seconds ? shaking.rest : shaking.rest + Vec3{offset, 0, 0});
  }
  shaking_.erase(std::remove_if(shaking_.begin(), shaking_.end(),
                                [this](const Shaking& s) { return !s.target || s.elapsed >= seconds; }),
                 shaking_.end());
  if (shaking_.empty()) SetEnabled(false);
}
