#include "platform/headless/headless_engine.h"

#include <cmath>

#include "platform/random_source.h"

HeadlessEngine::HeadlessEngine(std::uint32_t seed) {
  auto clock = std::make_unique<ManualRealTimeClock>();
  clock_ = clock.get();
  engine_ = std::make_unique<Engine>(std::move(clock));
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
