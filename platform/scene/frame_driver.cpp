#include "platform/scene/frame_driver.h"

#include "platform/scene/engine.h"
#include "platform/scene/frame_backend.h"

FrameDriver::FrameDriver(Engine& engine, FrameBackend& backend) : engine_(engine), backend_(backend) {
  engine_.SetDrawHook([this] { backend_.Draw(engine_); });
}

FrameDriver::~FrameDriver() { engine_.SetDrawHook(nullptr); }

void FrameDriver::RunFrame() {
  const double seconds = backend_.NextFrameSeconds();
  backend_.PollEvents(engine_);
  engine_.RunFrame(seconds);
  backend_.EndFrame(engine_);
}

void FrameDriver::RunFrames(std::int64_t frames) {
  for (std::int64_t i = 0; i < frames; ++i) RunFrame();
}

std::int64_t FrameDriver::RunUntilQuit() {
  std::int64_t frames = 0;
  while (!backend_.QuitRequested(engine_)) {
    RunFrame();
    ++frames;
  }
  return frames;
}
