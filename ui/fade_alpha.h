#pragma once

#include "platform/animation/easing_curve.h"
#include "platform/core/math_types.h"
#include "platform/gui/ui_image.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"

// Pulses the alpha of its image along an authored curve that repeats every second.
class FadeAlpha : public Component<FadeAlpha> {
 public:
  EasingCurve fadeCurve;

  void Awake() override;
  void Update() override;

 private:
  Ref<UIImage> image_;
  Color color_;
  float timer_ = 0;
};
