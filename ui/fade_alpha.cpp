/*
 * Keeps the colour read in Awake and writes it back with a new alpha each frame.
 */
#include "ui/fade_alpha.h"

#include "platform/core/log.h"
#include "platform/scene/engine.h"

void FadeAlpha::Awake() {
  image_ = gameObject().GetComponent<UIImage>();
  if (image_) {
    color_ = image_->color;
  } else {
    Log::Warning("FadeAlpha on '" + gameObject().name() + "' has no image to fade");
  }
}

void FadeAlpha::Update() {
  if (!image_) return;
  timer_ += Time::deltaTime();
  color_.a = fadeCurve.Evaluate(timer_);
  image_->color = color_;
  scene_detail::NoteVisualChange();
  // The overshoot is dropped: 1.02 restarts at 0, not 0.02.
  if (timer_ >= 1) timer_ = 0;
}
