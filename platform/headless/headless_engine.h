#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math_types.h"
#include "platform/core/real_time_clock.h"
#include "platform/headless/headless_backend.h"
#include "platform/scene/engine.h"
#include "platform/scene/engine_services.h"
#include "platform/scene/frame_driver.h"

// An engine on the headless backend, driven by the shared frame loop in fixed frames of 1/60 s. Real
// time advances with every frame, exactly like game time at time scale 1. Draws nothing. The services
// are the program's to choose; the clock is this backend's.
class HeadlessEngine {
 public:
  static constexpr double kFrameSeconds = HeadlessBackend::kFrameSeconds;

  explicit HeadlessEngine(EngineServices services, std::uint32_t seed = 1);
  ~HeadlessEngine();
  HeadlessEngine(const HeadlessEngine&) = delete;
  HeadlessEngine& operator=(const HeadlessEngine&) = delete;

  Engine& engine() { return *engine_; }
  ManualRealTimeClock& clock() { return *clock_; }
  FrameDriver& driver() { return *driver_; }

  void Step(int frames = 1);
  // One frame that lasts `seconds` (a hitch), as a device's frame loop would see it.
  void StepLasting(double seconds);
  // Runs frames until `seconds` of frame time have passed (rounded to whole frames).
  void RunSeconds(double seconds);
  // Moves the real-time clock without running a frame (a slow frame, a device asleep).
  void AdvanceRealTime(double seconds) { clock_->Advance(seconds); }

  // The pointer and keys, fed as a device feeds them: the next frame sees them. World points are
  // turned into screen points through Camera::main(). The touch count is left to SetTouches.
  void PressAt(Vec3 world);
  void MoveTo(Vec3 world);
  void ReleaseAt(Vec3 world);
  void PressAtScreen(Vec2 screen);
  void MoveToScreen(Vec2 screen);
  void ReleaseAtScreen(Vec2 screen);
  // The system takes the touch back (touchcancel): lifted without a release.
  void CancelPointer();
  void SetTouches(int count);
  void PressBackKey();
  // A window that shows the frames (see HeadlessBackend::SetPresenter); none to run without.
  void SetPresenter(FrameBackend* presenter) { backend_->SetPresenter(presenter); }
  bool QuitRequested() const { return backend_->QuitRequested(*engine_); }

  // Links the app asked the device to open (headless opens nothing).
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }

 private:
  std::vector<std::string> openedUrls_;
  ManualRealTimeClock* clock_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<HeadlessBackend> backend_;
  std::unique_ptr<FrameDriver> driver_;
};
