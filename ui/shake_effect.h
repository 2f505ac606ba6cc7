#pragma once

#include <vector>

#include "platform/core/math_types.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_object.h"

// Shakes a picture sideways about where it stands for a moment, then puts it back exactly: a refused
// move, a hard hit. Only pictures are shaken, never what the player touches or the board's rules read.
// With reduced motion the swing is a fraction as wide.
class ShakeEffect : public Component<ShakeEffect> {
 public:
  static Ref<ShakeEffect> instance;

  float seconds = 0.28f;
  // The widest swing, in the local units of the shaken object, and how often it swings a second.
  float amplitude = 0.12f;
  float frequency = 14;
  // The share of the swing left with reduced motion.
  float reducedShare = 0.3f;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Starts `target` shaking at `strength` times the amplitude; a target already shaking starts over from
  // its place of rest.
  void Shake(SceneObject target, float strength = 1);
  bool IsShaking(SceneObject target) const;

 private:
  struct Shaking {
    SceneObject target;
    Vec3 rest;
    float elapsed = 0;
    float swing = 0;
  };
  std::vector<Shaking> shaking_;
};
