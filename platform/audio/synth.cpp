#include "platform/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace synth {

namespace {

// A small fixed-seed generator: the same recipe always gives the same samples.
double NextNoise(std::uint32_t& state) {
  state = state * 1664525u + 1013904223u;
  return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
}

// One period of a sine, read with linear steps between entries: far cheaper than std::sin per sample and
// within 1e-6 of it.
class SineTable {
 public:
  static constexpr int kSize = 4096;

  SineTable() {
    for (int i = 0; i <= kSize; ++i) values_[i] = std::sin(2 * std::numbers::pi * i / kSize);
  }
  double operator()(double phase) const {
    const double at = phase * kSize;
    const int i = static_cast<int>(at);
    return values_[i] + (values_[i + 1] - values_[i]) * (at - i);
  }

 private:
  std::array<double, kSize + 1> values_;
};

const SineTable& Sine() {
  static const SineTable sine;
  return sine;
}

template <Wave kWave>
double Oscillator(const SineTable& sine, double phase, double held) {
  if constexpr (kWave == Wave::Sine) {
    return sine(phase);
  } else if constexpr (kWave == Wave::Triangle) {
    return 4 * std::fabs(phase - 0.5) - 1;
  } else if constexpr (kWave == Wave::Square) {
    return phase < 0.5 ? 1 : -1;
  } else if constexpr (kWave == Wave::Saw) {
    return 2 * phase - 1;
  } else {
    return held;
  }
}

}  // namespace

std::size_t SampleCount(double seconds) { return static_cast<std::size_t>(std::lround(seconds * kSampleRate)); }

std::size_t Length(const Recipe& recipe) {
  std::size_t longest = 0;
  for (const Voice& voice : recipe.voices) {
    std::size_t length = 0;
    for (const Note& note : voice.notes) length += SampleCount(note.seconds);
    longest = std::max(longest, length);
  }
  return longest;
}

VoicePlayer::VoicePlayer(const Voice& voice, double gain) : voice_(&voice), gain_(gain) {
  held_ = NextNoise(noise_);
  BeginNote();
}

void VoicePlayer::BeginNote() {
  at_ = 0;
  rising_ = true;
  if (note_ >= voice_->notes.size()) return;
  const Note& note = voice_->notes[note_];
  length_ = SampleCount(note.seconds);
  if (note.rest || length_ == 0) return;
  frequency_ = note.pitch;
  // An even glide in pitch: the frequency changes by the same ratio every sample.
  step_ = std::pow(note.to / note.pitch, 1.0 / static_cast<double>(length_));
  level_ = gain_ * voice_->gain * note.gain;
}

void VoicePlayer::Add(float* mix, std::size_t count) {
  while (count > 0 && note_ < voice_->notes.size()) {
    const Note& note = voice_->notes[note_];
    const std::size_t take = std::min(count, length_ - at_);
    if (!note.rest) {
      switch (voice_->wave) {
        case Wave::Sine: Sound<Wave::Sine>(mix, take); break;
        case Wave::Triangle: Sound<Wave::Triangle>(mix, take); break;
        case Wave::Square: Sound<Wave::Square>(mix, take); break;
        case Wave::Saw: Sound<Wave::Saw>(mix, take); break;
        case Wave::Noise: Sound<Wave::Noise>(mix, take); break;
      }
    }
    mix += take;
    count -= take;
    at_ += take;
    if (at_ == length_) {
      ++note_;
      BeginNote();
    }
  }
}

// The envelope rises (attack), falls to the sustain (decay), holds, and is released over the note's last
// samples, so every note, and so every clip, ends in silence. Past the attack and decay the level is the
// sustain itself, and a note that does not glide keeps its phase step, so most samples take no division;
// the arithmetic of each sample is the same either way.
// Noise holds a new random value each period, so its pitch sets how rough it is.
template <Wave kWave>
void VoicePlayer::Sound(float* mix, std::size_t count) {
  const Voice& voice = *voice_;
  const SineTable& sine = Sine();
  const double releaseSamples = std::max(1.0, voice.release * kSampleRate);
  const bool glides = step_ != 1.0;
  const double steadyStep = frequency_ / kSampleRate;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = at_ + i;
    double level = voice.sustain;
    if (rising_) {
      const double t = static_cast<double>(at) / kSampleRate;
      if (t < voice.attack) {
        level = t / voice.attack;
      } else if (t < voice.attack + voice.decay) {
        level = 1 - (1 - voice.sustain) * (t - voice.attack) / voice.decay;
      } else {
        rising_ = false;
      }
    }
    const double left = static_cast<double>(length_ - 1 - at);
    if (left < releaseSamples) level *= left / releaseSamples;
    mix[i] += static_cast<float>(level_ * level * Oscillator<kWave>(sine, phase_, held_));
    phase_ += glides ? frequency_ / kSampleRate : steadyStep;
    if (phase_ >= 1) {
      phase_ -= std::floor(phase_);
      held_ = NextNoise(noise_);
    }
    if (glides) frequency_ *= step_;
  }
}

std::int16_t ToSample(float mixed) {
  const float scaled = std::clamp(mixed, -1.0f, 1.0f) * 32767;
  return static_cast<std::int16_t>(scaled < 0 ? scaled - 0.5f : scaled + 0.5f);
}

// A block at a time: the mix costs a few kilobytes, not a buffer as long as the clip.
std::vector<std::int16_t> Synthesize(const Recipe& recipe) {
  constexpr std::size_t kBlock = 4096;
  const std::size_t length = Length(recipe);
  std::vector<VoicePlayer> players;
  players.reserve(recipe.voices.size());
  for (const Voice& voice : recipe.voices) players.emplace_back(voice, recipe.gain);
  std::vector<std::int16_t> samples(length);
  std::array<float, kBlock> mix{};
  for (std::size_t at = 0; at < length; at += kBlock) {
    const std::size_t count = std::min(kBlock, length - at);
    std::fill(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(count), 0.0f);
    for (VoicePlayer& player : players) player.Add(mix.data(), count);
    for (std::size_t i = 0; i < count; ++i) samples[at + i] = ToSample(mix[i]);
  }
  return samples;
}

}  // namespace synth
