#include "platform/scene/frame_driver.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/engine.h"
#include "platform/scene/frame_backend.h"

FrameDriver::FrameDriver(Engine& engine, FrameBackend& backend) : engine_(engine), backend_(backend) {
  engine_.SetDrawHook([this] {
    if (drawing_) backend_.Draw(engine_);
  });
}

FrameDriver::~FrameDriver() { engine_.SetDrawHook(nullptr); }

void FrameDriver::RunFrame() {
  backend_.PollEvents(engine_);
  engine_.SampleInput();
  // Real time moves with the time step, so what the input step does reads the time the frame began at.
  const double elapsed = std::clamp(backend_.NextFrameSeconds(), 0.0, Engine::maximumDeltaTime);
  const int steps = std::max(1, static_cast<int>(std::ceil(elapsed / kLongestStep - 1e-9)));
  for (int step = 1; step <= steps; ++step) {
    if (step > 1) engine_.SampleInput();  // the frame's presses and releases are spent
    drawing_ = step == steps;
    engine_.AdvanceFrame(elapsed / steps);
  }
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
