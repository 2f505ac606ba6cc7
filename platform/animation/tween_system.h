#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/animation/ease.h"
#include "platform/animation/easing_curve.h"
#include "platform/scene/scene_object.h"

// What one tween drives. `begin` runs when the tween starts (after its delay): it reads the start value
// and returns the writer that applies the eased progress (0 at the start, 1 at the end).
struct TweenDriver {
  SceneObject target;                 // for Tween::Kill(target); none for a delayed call
  std::function<bool()> targetAlive;  // false once the driven object or component is gone; none = always
  std::function<std::function<void(float)>()> begin;
};

// The engine's tweens. They count scaled game time (a time scale of 0 freezes them) and are addressed by
// the serial a TweenHandle holds; a serial of a finished or killed tween names nothing.
class TweenSystem {
 public:
  TweenSystem();
  ~TweenSystem();
  TweenSystem(const TweenSystem&) = delete;
  TweenSystem& operator=(const TweenSystem&) = delete;

  std::uint64_t Start(TweenDriver driver, float duration);
  void SetEase(std::uint64_t serial, Ease ease);
  void SetEase(std::uint64_t serial, EasingCurve curve);
  // Only a tween that has not started yet takes a new delay.
  void SetDelay(std::uint64_t serial, float delay);
  void SetOnComplete(std::uint64_t serial, std::function<void()> onComplete);
  // With `complete`, the end value is applied and the on-complete callback runs first.
  void Kill(std::uint64_t serial, bool complete);
  // Kills every tween whose target is this object; returns how many.
  int KillTarget(SceneObject target, bool complete);
  bool IsActive(std::uint64_t serial) const;
  std::size_t ActiveCount() const;

  // Step 8: advances every running tween by the frame's scaled time. Tweens started from inside (by a
  // callback) begin advancing in the next frame.
  void Advance(double scaledDelta);

 private:
  struct Record;
  Record* Find(std::uint64_t serial) const;
  void Step(Record& record, double delta);
  void Finish(Record& record, bool complete);
  void RemoveFinished();

  std::vector<std::unique_ptr<Record>> records_;
  bool advancing_ = false;
};
