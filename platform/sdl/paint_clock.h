#pragma once

#include <cstdint>
#include <limits>

// The paints and frames a cache of textures counts: what tells a size that keeps changing from a size at
// rest, what no recent paint used, and when a paint would draw a moving raster at its own size.
class PaintClock {
 public:
  static constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::min();
  // A size asked for in every paint since `since`.
  struct Streak {
    std::int64_t lastPaint = kNever;
    std::int64_t since = 0;
  };

  std::int64_t paint() const { return paint_; }
  std::int64_t frame() const { return frame_; }

  // Asked for in this paint or the one before.
  bool JustSeen(std::int64_t lastPaint) const { return lastPaint == paint_ || lastPaint == paint_ - 1; }
  // The streak goes on in this paint, or starts again after a paint without it: the frames it has lasted.
  std::int64_t Continue(Streak& streak) const {
    if (!JustSeen(streak.lastPaint)) streak.since = frame_;
    streak.lastPaint = paint_;
    return frame_ - streak.since;
  }
  // Not in the last paint, nor used for `keepFrames` frames.
  bool Unused(std::int64_t lastPaint, std::int64_t lastFrame, std::int64_t keepFrames) const {
    return lastPaint < paint_ && frame_ - lastFrame >= keepFrames;
  }

  void BeginPaint() {
    ++paint_;
    lastPaintFrame_ = frame_;
    scaledMoving_ = false;
    settleAsked_ = false;
  }
  // This paint drew a moving raster scaled.
  void ScaledMoving() { scaledMoving_ = true; }
  // A frame ended: true every `sweepFrames` frames, when the unused are to be looked for.
  bool NextFrame(std::int64_t sweepFrames) {
    ++frame_;
    if (frame_ - lastSweep_ < sweepFrames) return false;
    lastSweep_ = frame_;
    return true;
  }
  // True once, `steadyFrames` after a paint that scaled a moving raster: a paint now draws it exactly.
  bool SettleDue(std::int64_t steadyFrames) {
    if (!scaledMoving_ || settleAsked_ || frame_ - lastPaintFrame_ < steadyFrames) return false;
    settleAsked_ = true;
    return true;
  }

 private:
  std::int64_t paint_ = 0;
  std::int64_t frame_ = 0;
  std::int64_t lastPaintFrame_ = 0;
  std::int64_t lastSweep_ = 0;
  bool scaledMoving_ = false;
  bool settleAsked_ = false;
};
