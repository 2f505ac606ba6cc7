#include "platform/graphics/particle_effect.h"

#include "platform/scene/engine.h"

namespace {

// Summed frame times fall just short of round durations; an effect must not last a frame longer for it.
constexpr double kClockTolerance = 1e-7;

}  // namespace

void ParticleEffect::Play() {
  playing_ = true;
  hasParticles_ = true;
  time_ = 0;
  ++playCount_;
}

void ParticleEffect::Stop() { playing_ = false; }

void ParticleEffect::Clear() { hasParticles_ = false; }

void ParticleEffect::Update() {
  if (!playing_) return;
  time_ += Engine::Current().deltaTime;
  if (!loop && time_ >= duration - kClockTolerance) {
    playing_ = false;
    hasParticles_ = false;
  }
}
