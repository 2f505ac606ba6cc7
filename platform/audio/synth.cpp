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

double Envelope(const Voice& voice, std::size_t i, std::size_t length) {
  const double t = static_cast<double>(i) / kSampleRate;
  double level = voice.sustain;
  if (t < voice.attack) {
    level = t / voice.attack;
  } else if (t < voice.attack + voice.decay) {
    level = 1 - (1 - voice.sustain) * (t - voice.attack) / voice.decay;
  }
  // The release ends on the note's last sample, so every note, and so every clip, ends in silence.
  const double releaseSamples = std::max(1.0, voice.release * kSampleRate);
  const double left = static_cast<double>(length - 1 - i);
  if (left < releaseSamples) level *= left / releaseSamples;
  return level;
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

double Oscillator(Wave wave, double phase, double held) {
  static const SineTable sine;
  switch (wave) {
    case Wave::Sine: return sine(phase);
    case Wave::Triangle: return 4 * std::fabs(phase - 0.5) - 1;
    case Wave::Square: return phase < 0.5 ? 1 : -1;
    case Wave::Saw: return 2 * phase - 1;
    case Wave::Noise: return held;
  }
  return 0;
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
  if (note_ >= voice_->notes.size()) return;
  const Note& note = voice_->notes[note_];
  length_ = SampleCount(note.seconds);
  if (note.rest || length_ == 0) return;
  frequency_ = note.pitch;
  // An even glide in pitch: the frequency changes by the same ratio every sample.
  step_ = std::pow(note.to / note.pitch, 1.0 / static_cast<double>(length_));
  level_ = gain_ * voice_->gain * note.gain;
}

// Noise holds a new random value each period, so its pitch sets how rough it is.
void VoicePlayer::Add(float* mix, std::size_t count) {
  while (count > 0 && note_ < voice_->notes.size()) {
    const Note& note = voice_->notes[note_];
    const std::size_t take = std::min(count, length_ - at_);
    if (!note.rest) {
      for (std::size_t i = 0; i < take; ++i) {
        mix[i] +=
            static_cast<float>(level_ * Envelope(*voice_, at_ + i, length_) * Oscillator(voice_->wave, phase_, held_));
        phase_ += frequency_ / kSampleRate;
        if (phase_ >= 1) {
          phase_ -= std::floor(phase_);
          held_ = NextNoise(noise_);
        }
        frequency_ *= step_;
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
