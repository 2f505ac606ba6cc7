/*
 * Passes each call on by serial to the current engine's tween system. No pointer to the tween is
 * held, so a stale handle merely finds no record.
 */
#include "platform/animation/tween_handle.h"

#include "platform/animation/tween_system.h"
#include "platform/scene/engine.h"

namespace {

TweenSystem& Tweens() { return Engine::Current().tweens(); }

}  // namespace

TweenHandle TweenHandle::SetEase(Ease ease) const {
  Tweens().SetEase(serial_, ease);
  return *this;
}

TweenHandle TweenHandle::SetEase(EasingCurve curve) const {
  Tweens().SetEase(serial_, std::move(curve));
  return *this;
}

TweenHandle TweenHandle::SetDelay(float delay) const {
  Tweens().SetDelay(serial_, delay);
  return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> onComplete) const {
  Tweens().SetOnComplete(serial_, std::move(onComplete));
  return *this;
}

void TweenHandle::Kill(bool complete) const { Tweens().Kill(serial_, complete); }

// The order matters: Tweens() needs a current engine, so its presence is tested first. The setters
// and Kill make no such test.
bool TweenHandle::IsActive() const { return serial_ != 0 && Engine::HasCurrent() && Tweens().IsActive(serial_); }
