#pragma once

#include "platform/graphics/renderer.h"

// A particle effect as state: the drawer emits while it plays and shows particles while there are any.
// A non-looping effect is over `duration` seconds of game time after Play (its last particle gone).
class ParticleEffect : public Component<ParticleEffect, Renderer> {
 public:
  float duration = 1;
  bool loop = false;
  // What the drawer emits: how many particles, how far they fly and how large they are (world units), from
  // the effect's place or, with a line length, from points spread evenly along a horizontal line that long.
  int particles = 8;
  float reach = 0.8f;
  float particleSize = 0.15f;
  float lineLength = 0;

  ParticleEffect() { SetUpdateIdle(true); }

  // Starts over from the beginning, also when already playing.
  void Play();
  // Stops emitting; the drawer lets the particles already out fade.
  void Stop();
  // Removes every particle already emitted.
  void Clear();
  bool isPlaying() const { return playing_; }
  bool hasParticles() const { return hasParticles_; }
  float time() const { return static_cast<float>(time_); }
  int playCount() const { return playCount_; }

  void Update() override;

 private:
  bool playing_ = false;
  bool hasParticles_ = false;
  double time_ = 0;
  int playCount_ = 0;
};
