#pragma once

#include <vector>

#include "platform/core/math_types.h"
#include "platform/core/real_time_clock.h"
#include "platform/scene/frame_backend.h"

// The headless backend: fixed frames of 1/60 s on a manual clock, input handed in by code (tests, the
// runner, benchmarks) and delivered at the next frame, no drawing and no sound. A presenter (a window)
// may show the frames: it then draws, plays and paces them and adds its own events and quit request,
// while the clock stays this backend's.
class HeadlessBackend final : public FrameBackend {
 public:
  static constexpr double kFrameSeconds = 1.0 / 60.0;

  explicit HeadlessBackend(ManualRealTimeClock& clock) : clock_(clock) {}

  void PressAtScreen(Vec2 screen) { pending_.push_back({PointerEvent::Down, screen}); }
  void MoveToScreen(Vec2 screen) { pending_.push_back({PointerEvent::Move, screen}); }
  void ReleaseAtScreen(Vec2 screen) { pending_.push_back({PointerEvent::Up, screen}); }
  void CancelPointer() { pending_.push_back({PointerEvent::Cancel, {}, 0}); }
  void SetTouches(int count) { pending_.push_back({PointerEvent::Touches, {}, count}); }
  void PressBackKey() { pending_.push_back({PointerEvent::BackKey, {}, 0}); }
  // The next frame lasts `seconds` instead of 1/60 s (a hitch), on the manual clock too.
  void LengthenNextFrame(double seconds) { nextFrameSeconds_ = seconds; }
  // None to run without one; the presenter must outlive its use here.
  void SetPresenter(FrameBackend* presenter) { presenter_ = presenter; }

  double NextFrameSeconds() override;
  void PollEvents(Engine& engine) override;
  void Draw(Engine& engine) override;
  void EndFrame(Engine& engine) override;
  bool QuitRequested(const Engine& engine) const override;

 private:
  struct PointerEvent {
    enum Kind { Down, Move, Up, Cancel, Touches, BackKey } kind;
    Vec2 screen;
    int count = 0;
  };

  ManualRealTimeClock& clock_;
  FrameBackend* presenter_ = nullptr;
  std::vector<PointerEvent> pending_;
  double nextFrameSeconds_ = kFrameSeconds;
};
