/*
 * Checks synth::VoicePlayer against a plain sample-by-sample rendering of the same voice. Cases
 * lists voices built by Made, PlainVoice renders each into a vector, and the test has the player
 * add the same voice into a zeroed buffer in blocks of several sizes. The two must agree in every
 * bit, so the order and type of the floating-point operations in PlainVoice matter: rearranging an
 * expression can break the match even where the mathematics is equal.
 */
#include "platform/audio/synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace {

using synth::Note;
using synth::Voice;
using synth::Wave;

// The voice as the synthesizer made it sample by sample, every step of the envelope and the phase worked
// out afresh: what the player's faster loop must give bit for bit.
std::vector<float> PlainVoice(const Voice& voice, double gain) {
  constexpr int kRate = synth::kSampleRate;
  constexpr int kTable = 4096;
  // The extra entry at the end lets the interpolation read k + 1 when k is 4095.
  static const std::array<double, kTable + 1> sine = [] {
    std::array<double, kTable + 1> values{};
    for (int i = 0; i <= kTable; ++i) values[i] = std::sin(2 * std::numbers::pi * i / kTable);
    return values;
  }();
  std::uint32_t noise = 0x5eed1234u;
  const auto nextNoise = [&] {
    // The multiplication wraps modulo 2^32 by design. The upper 24 bits divided by 2^23, less 1,
    // give a value in [-1, 1).
    noise = noise * 1664525u + 1013904223u;
    return static_cast<double>(noise >> 8) / static_cast<double>(1u << 23) - 1.0;
  };
  // Phase, noise state and held value carry on from note to note, and rests leave them untouched.
  // A new value is drawn only when the phase wraps, so the pitch of a noise note sets how often
  // its level changes.
  double held = nextNoise();
  double phase = 0;
  std::vector<float> out;
  for (const Note& note : voice.notes) {
    const std::size_t length = synth::SampleCount(note.seconds);
    // Leaving here on a zero length also keeps the division by length below from being reached.
    if (note.rest || length == 0) {
      out.resize(out.size() + length, 0.0f);
      continue;
    }
    double frequency = note.pitch;
    // Multiplying by this after each sample makes an even glide in musical pitch: 200 to 1200
    // passes about 490, not 700, at its middle. Equal pitches give exactly 1.
    const double step = std::pow(note.to / note.pitch, 1.0 / static_cast<double>(length));
    const double level = gain * voice.gain * note.gain;
    for (std::size_t i = 0; i < length; ++i) {
      const double t = static_cast<double>(i) / kRate;
      double envelope = voice.sustain;
      // The strict comparisons skip a stage of zero length, so neither division is by zero. With
      // attack 0.01, decay 0.02 and sustain 0.5, t = 0.02 gives 1 - 0.5 * 0.01 / 0.02 = 0.75.
      if (t < voice.attack) {
        envelope = t / voice.attack;
      } else if (t < voice.attack + voice.decay) {
        envelope = 1 - (1 - voice.sustain) * (t - voice.attack) / voice.decay;
      }
      // The release is counted back from the note's end and multiplies whatever stage is running,
      // so it may overlap the attack. The minimum of 1 means that without a release only the last
      // sample is silenced.
      const double releaseSamples = std::max(1.0, voice.release * kRate);
      const double left = static_cast<double>(length - 1 - i);
      if (left < releaseSamples) envelope *= left / releaseSamples;
      double wave = held;
      switch (voice.wave) {
        case Wave::Sine: {
          const double at = phase * kTable;
          const int k = static_cast<int>(at);
          wave = sine[k] + (sine[k + 1] - sine[k]) * (at - k);
          break;
        }
        case Wave::Triangle: wave = 4 * std::fabs(phase - 0.5) - 1; break;
        case Wave::Square: wave = phase < 0.5 ? 1 : -1; break;
        case Wave::Saw: wave = 2 * phase - 1; break;
        case Wave::Noise: break;
      }
      // Adding 0.0f turns a negative zero into a positive one, as adding into the player's zeroed
      // buffer does; the bitwise comparison would otherwise see a difference.
      out.push_back(0.0f + static_cast<float>(level * envelope * wave));
      phase += frequency / kRate;
      // Taking off the whole part keeps the phase in [0, 1), which the sine table index relies on.
      if (phase >= 1) {
        phase -= std::floor(phase);
        held = nextNoise();
      }
      frequency *= step;
    }
  }
  return out;
}

Voice Made(Wave wave, double attack, double decay, double sustain, double release, std::vector<Note> notes) {
  Voice voice;
  voice.wave = wave;
  voice.attack = attack;
  voice.decay = decay;
  voice.sustain = sustain;
  voice.release = release;
  voice.gain = 0.7;
  voice.notes = std::move(notes);
  return voice;
}

struct VoiceCase {
  std::string what;
  Voice voice;
};

// Every wave, glides up and down, rests, notes too short for their envelope, and envelopes without an
// attack, a decay or a release; the music's own shape (a triangle lead of short steady notes) among them.
std::vector<VoiceCase> Cases() {
  // Fields are seconds, pitch, end pitch, gain and rest. The note of 0.0 seconds must add no
  // samples and disturb nothing after it.
  const std::vector<Note> tune{{0.05, 440, 440, 1, false},
                               {0.02, 0, 0, 1, true},
                               {0.08, 659.25, 659.25, 0.8, false},
                               {0.0, 300, 300, 1, false},
                               {0.03, 523.25, 523.25, 1, false}};
  const std::vector<Note> glide{{0.06, 200, 1200, 1, false}, {0.04, 900, 150, 0.5, false}};
  std::vector<VoiceCase> cases;
  for (const Wave wave : {Wave::Sine, Wave::Triangle, Wave::Square, Wave::Saw, Wave::Noise}) {
    const std::string name = "wave " + std::to_string(static_cast<int>(wave));
    cases.push_back({name + ", a tune", Made(wave, 0.005, 0.01, 0.6, 0.02, tune)});
    cases.push_back({name + ", glides", Made(wave, 0.01, 0.02, 0.5, 0.01, glide)});
  }
  cases.push_back({"the music's lead", Made(Wave::Triangle, 0.01, 0.08, 0.65, 0.08,
                                            {{0.285714, 659.25, 659.25, 1, false}, {0.571429, 880, 880, 1, false}})});
  cases.push_back({"attack longer than the note", Made(Wave::Sine, 0.2, 0.1, 0.5, 0.02, tune)});
  cases.push_back({"release longer than the note", Made(Wave::Saw, 0.001, 0.002, 0.9, 0.5, tune)});
  cases.push_back({"no attack, no decay, no release", Made(Wave::Square, 0, 0, 1, 0, tune)});
  cases.push_back({"decay to silence", Made(Wave::Triangle, 0.002, 0.03, 0, 0.01, tune)});
  cases.push_back({"a one-sample note", Made(Wave::Sine, 0.005, 0.01, 0.6, 0.02, {{1.0 / 44100, 440, 440, 1, false}})});
  return cases;
}

// The player gives the plain loop's samples whatever the blocks it is asked for: one sample at a time,
// odd sizes that split notes anywhere, and the whole voice at once.
TEST(SynthTest, AVoiceGivesThePlainLoopsSamplesBitForBitInBlocksOfAnySize) {
  for (const VoiceCase& c : Cases()) {
    const std::vector<float> expected = PlainVoice(c.voice, 0.8);
    for (const std::size_t block : {std::size_t{1}, std::size_t{7}, std::size_t{331}, expected.size()}) {
      synth::VoicePlayer player(c.voice, 0.8);
      // Five spare samples make the player run past its end, where it must add nothing.
      std::vector<float> mixed(expected.size() + 5, 0.0f);
      for (std::size_t at = 0; at < mixed.size(); at += block) {
        player.Add(mixed.data() + at, std::min(block, mixed.size() - at));
      }
      // Comparing bytes is stricter than ==, which takes 0.0 and -0.0 as equal.
      ASSERT_EQ(std::memcmp(mixed.data(), expected.data(), expected.size() * sizeof(float)), 0)
          << c.what << ", blocks of " << block;
      EXPECT_TRUE(std::all_of(mixed.end() - 5, mixed.end(), [](float s) { return s == 0.0f; }))
          << c.what << ": nothing past the voice's end";
    }
  }
}

}  // namespace
