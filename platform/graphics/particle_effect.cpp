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
  SetUpdateIdle(false);
  scene_detail::NoteVisualChange();
}

void ParticleEffect::Stop() {
  playing_ = false;
  SetUpdateIdle(true);
}

void ParticleEffect::Clear() {
  hasParticles_ = false;
  scene_detail::NoteVisualChange();
}

// A burst spreads and fades with its time: each frame of it is a new picture.
void ParticleEffect::Update() {
  if (!playing_) return;
  scene_detail::NoteVisualChange();
  time_ += Engine::Current().deltaTime;
  if (!loop && time_ >= duration - kClockTolerance) {
    playing_ = false;
    hasParticles_ = false;
    SetUpdateIdle(true);
  }
}
