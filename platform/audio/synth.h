#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The synthesizer behind the sound bank: recipes of voices, each a row of notes under an envelope, mixed
// in float a block at a time and held to full scale. A clip is made whole when it is first heard; music is
// made as it is heard, with the same samples either way.
namespace synth {

constexpr int kSampleRate = 44100;

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Note {
  double seconds = 0;
  double pitch = 0;
  double to = 0;
  double gain = 1;
  bool rest = false;
};

struct Voice {
  Wave wave = Wave::Sine;
  double attack = 0.005;
  double decay = 0;
  double sustain = 1;
  double release = 0.02;
  double gain = 1;
  std::vector<Note> notes;
};

struct Recipe {
  double gain = 1;
  std::vector<Voice> voices;
};

std::size_t SampleCount(double seconds);
// Samples of the recipe: those of its longest voice.
std::size_t Length(const Recipe& recipe);

// One voice played from its start: each call adds its next samples.
class VoicePlayer {
 public:
  VoicePlayer(const Voice& voice, double gain);
  // Adds the next `count` samples into `mix`; past the voice's end it adds nothing.
  void Add(float* mix, std::size_t count);

 private:
  // Moves to the note at `note_`, whose first sample comes next.
  void BeginNote();
  // Adds the next `count` samples of the current note, all within it.
  template <Wave kWave>
  void Sound(float* mix, std::size_t count);

  const Voice* voice_;
  double gain_;
  std::uint32_t noise_ = 0x5eed1234u;
  double held_ = 0;
  double phase_ = 0;
  std::size_t note_ = 0;
  std::size_t at_ = 0;
  std::size_t length_ = 0;
  double frequency_ = 0;
  double step_ = 1;
  double level_ = 0;
  // Still in the note's attack or decay; once past them, the level before the release is the sustain.
  bool rising_ = true;
};

// A mix of -1..1 as 16-bit samples, held to full scale.
std::int16_t ToSample(float mixed);

// The whole clip of a recipe.
std::vector<std::int16_t> Synthesize(const Recipe& recipe);

}  // namespace synth
