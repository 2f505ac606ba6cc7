#pragma once

// Tweens: filled in with the tweening library (move, fade, delayed calls, easing).
class TweenSystem {
 public:
  // Step 8: advances every running tween by the frame's scaled time.
  void Advance(double scaledDelta);
};
