#pragma once

// How long a window's frame lasts: a 60th of a second while the screen shows something new, and, after a
// second of frames that showed nothing new, a tenth (input ends such a wait at once), so a window at rest
// wakes ten times a second instead of sixty. Resting needs leave: a fixed clock that counts frames as
// time, or a screenshot due after so many frames, must see every frame at the full rate.
class FramePacer {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;
  static constexpr double kRestingFrameSeconds = 0.1;
  static constexpr int kQuietFramesBeforeRest = 60;

  // After every frame: whether it presented anything.
  void Frame(bool presented) { quietFrames_ = presented ? 0 : quietFrames_ + 1; }
  bool Resting(bool allowed) const { return allowed && quietFrames_ >= kQuietFramesBeforeRest; }
  double FrameSeconds(bool allowed) const { return Resting(allowed) ? kRestingFrameSeconds : kFrameSeconds; }

 private:
  int quietFrames_ = 0;
};
