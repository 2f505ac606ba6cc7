#include "platform/headless/headless_engine.h"

#include <cassert>
#include <cmath>

#include "platform/graphics/camera.h"
#include "platform/input/input_state.h"
#include "platform/device/device.h"
#include "platform/core/random_source.h"

namespace {

Vec2 ToScreen(Vec3 world) {
  Camera* camera = Camera::main();
  assert(camera && "pointer helpers with world points need an active camera");
  return camera->WorldToScreenPoint(world).xy();
}

}  // namespace

HeadlessEngine::HeadlessEngine(std::uint32_t seed) {
  auto clock = std::make_unique<ManualRealTimeClock>();
  clock_ = clock.get();
  engine_ = std::make_unique<Engine>(std::move(clock));
  engine_->device().urlOpener = [this](const std::string& url) { openedUrls_.push_back(url); };
  RandomSource::SeedGlobal(seed);
}

HeadlessEngine::~HeadlessEngine() = default;

void HeadlessEngine::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    clock_->Advance(kFrameSeconds);
    engine_->RunFrame(kFrameSeconds);
  }
}

void HeadlessEngine::RunSeconds(double seconds) { Step(static_cast<int>(std::lround(seconds / kFrameSeconds))); }

void HeadlessEngine::PressAt(Vec3 world) { PressAtScreen(ToScreen(world)); }
void HeadlessEngine::MoveTo(Vec3 world) { MoveToScreen(ToScreen(world)); }
void HeadlessEngine::ReleaseAt(Vec3 world) { ReleaseAtScreen(ToScreen(world)); }
void HeadlessEngine::PressAtScreen(Vec2 screen) { engine_->input().FeedPointerDown(screen); }
void HeadlessEngine::MoveToScreen(Vec2 screen) { engine_->input().FeedPointerMove(screen); }
void HeadlessEngine::ReleaseAtScreen(Vec2 screen) { engine_->input().FeedPointerUp(screen); }
void HeadlessEngine::SetTouches(int count) { engine_->input().FeedTouchCount(count); }
void HeadlessEngine::PressBackKey() { engine_->input().FeedBackKey(); }
