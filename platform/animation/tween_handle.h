#pragma once

#include <cstdint>
#include <functional>

#include "platform/animation/ease.h"
#include "platform/animation/easing_curve.h"

// Weak handle to a tween of the current engine; every call through it does nothing once the tween has
// completed or been killed. Setters return the handle so that calls chain.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::uint64_t serial) : serial_(serial) {}

  TweenHandle SetEase(Ease ease) const;
  TweenHandle SetEase(EasingCurve curve) const;
  // Seconds of game time before the tween starts and reads its start value; ignored once it has started.
  TweenHandle SetDelay(float delay) const;
  // Runs once, after the end value has been applied (not when the tween is killed without completing).
  TweenHandle OnComplete(std::function<void()> onComplete) const;
  void Kill(bool complete = false) const;
  bool IsActive() const;

  std::uint64_t serial() const { return serial_; }
  friend bool operator==(TweenHandle a, TweenHandle b) = default;

 private:
  std::uint64_t serial_ = 0;
};
