#include "platform/scene/frame_driver.h"

#include "platform/scene/engine.h"
#include "platform/scene/frame_backend.h"

FrameDriver::FrameDriver(Engine& engine, FrameBackend& backend) : engine_(engine), backend_(backend) {
  engine_.SetDrawHook([this] { backend_.Draw(engine_); });
}

FrameDriver::~FrameDriver() { engine_.SetDrawHook(nullptr); }

void FrameDriver::RunFrame() {
  backend_.PollEvents(engine_);
  engine_.SampleInput();
  // Real time moves with the time step, so what the input step does reads the time the frame began at.
  engine_.AdvanceFrame(backend_.NextFrameSeconds());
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
