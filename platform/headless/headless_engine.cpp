/*
 * Builds an engine on a manual clock and lets code drive it frame by frame. Pointer and key calls
 * only queue events in the backend; a later Step, StepLasting or RunSeconds runs the frames that
 * deliver them. World points are converted through the main camera at the time of the call, so
 * later camera moves do not shift them.
 */
#include "platform/headless/headless_engine.h"

#include <cassert>
#include <cmath>

#include "platform/core/random_source.h"
#include "platform/device/device.h"
#include "platform/graphics/camera.h"

namespace {

Vec2 ToScreen(Vec3 world) {
  Camera* camera = Camera::main();
  assert(camera && "pointer helpers with world points need an active camera");
  return camera->WorldToScreenPoint(world).xy();
}

}  // namespace

HeadlessEngine::HeadlessEngine(EngineServices services, std::uint32_t seed) {
  auto clock = std::make_unique<ManualRealTimeClock>();
  // Kept before the move empties the local pointer; the backend must share the engine's clock.
  clock_ = clock.get();
  engine_ = std::make_unique<Engine>(std::move(clock), std::move(services));
  backend_ = std::make_unique<HeadlessBackend>(*clock_);
  driver_ = std::make_unique<FrameDriver>(*engine_, *backend_);
  engine_->device().urlOpener = [this](const std::string& url) { openedUrls_.push_back(url); };
  RandomSource::SeedGlobal(seed);
}

// The driver lets go of the engine's drawing step before the engine goes.
HeadlessEngine::~HeadlessEngine() { driver_.reset(); }

void HeadlessEngine::Step(int frames) { driver_->RunFrames(frames); }

void HeadlessEngine::StepLasting(double seconds) {
  backend_->LengthenNextFrame(seconds);
  driver_->RunFrame();
}

// Rounds to the nearest frame: 0.02 s is 1.2 frames and runs 1, 0.005 s runs none.
void HeadlessEngine::RunSeconds(double seconds) { Step(static_cast<int>(std::lround(seconds / kFrameSeconds))); }

void HeadlessEngine::PressAt(Vec3 world) { PressAtScreen(ToScreen(world)); }
void HeadlessEngine::MoveTo(Vec3 world) { MoveToScreen(ToScreen(world)); }
void HeadlessEngine::ReleaseAt(Vec3 world) { ReleaseAtScreen(ToScreen(world)); }
void HeadlessEngine::PressAtScreen(Vec2 screen) { backend_->PressAtScreen(screen); }
void HeadlessEngine::MoveToScreen(Vec2 screen) { backend_->MoveToScreen(screen); }
void HeadlessEngine::ReleaseAtScreen(Vec2 screen) { backend_->ReleaseAtScreen(screen); }
void HeadlessEngine::CancelPointer() { backend_->CancelPointer(); }
void HeadlessEngine::SetTouches(int count) { backend_->SetTouches(count); }
void HeadlessEngine::PressBackKey() { backend_->PressBackKey(); }
