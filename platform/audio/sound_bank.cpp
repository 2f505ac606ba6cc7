#include "platform/audio/sound_bank.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <optional>
#include <stdexcept>

#include "platform/core/log.h"

namespace {

using nlohmann::json;

struct RecipeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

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

constexpr double kLowestPitch = 1;
constexpr double kHighestPitch = 20000;

void RequireOnlyKeys(const json& object, std::initializer_list<std::string_view> keys, const std::string& where) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) {
      throw RecipeError(where + " has an unknown key '" + it.key() + "'");
    }
  }
}

double Number(const json& object, const char* key, double fallback, double lo, double hi, const std::string& where) {
  if (!object.contains(key)) return fallback;
  const json& value = object.at(key);
  if (!value.is_number()) throw RecipeError(where + ": '" + key + "' is not a number");
  const double number = value.get<double>();
  if (!std::isfinite(number) || number < lo || number > hi) {
    throw RecipeError(where + ": '" + key + "' is out of range");
  }
  return number;
}

// "A4" is 440 Hz; sharps as "C#5", flats as "Eb3".
std::optional<double> NoteFrequency(const std::string& name) {
  static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
  int semitone = kSemitones[name[0] - 'A'];
  std::size_t i = 1;
  if (name[i] == '#' || name[i] == 'b') {
    semitone += name[i] == '#' ? 1 : -1;
    ++i;
  }
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
  const int midi = 12 * (name[i] - '0' + 1) + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

double Pitch(const json& note, const char* key, const std::string& where) {
  const json& value = note.at(key);
  if (value.is_string()) {
    const std::optional<double> frequency = NoteFrequency(value.get<std::string>());
    if (!frequency) throw RecipeError(where + ": '" + value.get<std::string>() + "' is not a note name");
    return *frequency;
  }
  return Number(note, key, 0, kLowestPitch, kHighestPitch, where);
}

Wave ParseWave(const json& voice, const std::string& where) {
  if (!voice.contains("wave") || !voice.at("wave").is_string()) throw RecipeError(where + " has no wave");
  const std::string name = voice.at("wave").get<std::string>();
  if (name == "sine") return Wave::Sine;
  if (name == "triangle") return Wave::Triangle;
  if (name == "square") return Wave::Square;
  if (name == "saw") return Wave::Saw;
  if (name == "noise") return Wave::Noise;
  throw RecipeError(where + ": unknown wave '" + name + "'");
}

Note ParseNote(const json& item, const std::string& where) {
  if (!item.is_object()) throw RecipeError(where + " is not an object");
  Note note;
  if (item.contains("rest")) {
    RequireOnlyKeys(item, {"rest"}, where);
    note.rest = true;
    note.seconds = Number(item, "rest", 0, 0, SoundBank::kMaxClipSeconds, where);
    return note;
  }
  RequireOnlyKeys(item, {"pitch", "to", "seconds", "gain"}, where);
  if (!item.contains("pitch") || !item.contains("seconds")) throw RecipeError(where + " needs a pitch and seconds");
  note.pitch = Pitch(item, "pitch", where);
  note.to = item.contains("to") ? Pitch(item, "to", where) : note.pitch;
  note.seconds = Number(item, "seconds", 0, 0, SoundBank::kMaxClipSeconds, where);
  if (note.seconds <= 0) throw RecipeError(where + ": 'seconds' must be above 0");
  note.gain = Number(item, "gain", 1, 0, 4, where);
  return note;
}

Voice ParseVoice(const json& item, const std::string& where) {
  if (!item.is_object()) throw RecipeError(where + " is not an object");
  RequireOnlyKeys(item, {"wave", "attack", "decay", "sustain", "release", "gain", "notes"}, where);
  Voice voice;
  voice.wave = ParseWave(item, where);
  voice.attack = Number(item, "attack", voice.attack, 0, SoundBank::kMaxClipSeconds, where);
  voice.decay = Number(item, "decay", voice.decay, 0, SoundBank::kMaxClipSeconds, where);
  voice.sustain = Number(item, "sustain", voice.sustain, 0, 1, where);
  voice.release = Number(item, "release", voice.release, 0, SoundBank::kMaxClipSeconds, where);
  voice.gain = Number(item, "gain", voice.gain, 0, 4, where);
  if (!item.contains("notes") || !item.at("notes").is_array() || item.at("notes").empty()) {
    throw RecipeError(where + " has no notes");
  }
  const json& notes = item.at("notes");
  for (std::size_t i = 0; i < notes.size(); ++i) {
    voice.notes.push_back(ParseNote(notes[i], where + " note " + std::to_string(i)));
  }
  if (std::all_of(voice.notes.begin(), voice.notes.end(), [](const Note& note) { return note.rest; })) {
    throw RecipeError(where + " is silent: it has only rests");
  }
  return voice;
}

Recipe ParseRecipe(const json& item) {
  if (!item.is_object()) throw RecipeError("the recipe is not an object");
  RequireOnlyKeys(item, {"gain", "voices"}, "the recipe");
  Recipe recipe;
  recipe.gain = Number(item, "gain", 1, 0, 4, "the recipe");
  if (!item.contains("voices") || !item.at("voices").is_array() || item.at("voices").empty()) {
    throw RecipeError("the recipe has no voices");
  }
  const json& voices = item.at("voices");
  for (std::size_t i = 0; i < voices.size(); ++i) {
    recipe.voices.push_back(ParseVoice(voices[i], "voice " + std::to_string(i)));
  }
  return recipe;
}

std::size_t SampleCount(double seconds) {
  return static_cast<std::size_t>(std::lround(seconds * SoundBank::kSampleRate));
}

std::size_t VoiceLength(const Voice& voice) {
  std::size_t length = 0;
  for (const Note& note : voice.notes) length += SampleCount(note.seconds);
  return length;
}

// A small fixed-seed generator: the same recipe always gives the same samples.
class Noise {
 public:
  double Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<double>(state_ >> 8) / static_cast<double>(1u << 23) - 1.0;
  }

 private:
  std::uint32_t state_ = 0x5eed1234u;
};

double Envelope(const Voice& voice, std::size_t i, std::size_t length) {
  const double t = static_cast<double>(i) / SoundBank::kSampleRate;
  double level = voice.sustain;
  if (t < voice.attack) {
    level = t / voice.attack;
  } else if (t < voice.attack + voice.decay) {
    level = 1 - (1 - voice.sustain) * (t - voice.attack) / voice.decay;
  }
  // The release ends on the note's last sample, so every note, and so every clip, ends in silence.
  const double releaseSamples = std::max(1.0, voice.release * SoundBank::kSampleRate);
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

// Adds the voice into `mix`; noise holds a new random value each period, so its pitch sets how rough it is.
void AddVoice(const Voice& voice, double gain, std::vector<double>& mix) {
  Noise noise;
  double held = noise.Next();
  double phase = 0;
  std::size_t at = 0;
  for (const Note& note : voice.notes) {
    const std::size_t length = SampleCount(note.seconds);
    if (note.rest || length == 0) {
      at += length;
      continue;
    }
    double frequency = note.pitch;
    // An even glide in pitch: the frequency changes by the same ratio every sample.
    const double step = std::pow(note.to / note.pitch, 1.0 / static_cast<double>(length));
    const double level = gain * voice.gain * note.gain;
    for (std::size_t i = 0; i < length; ++i) {
      mix[at + i] += level * Envelope(voice, i, length) * Oscillator(voice.wave, phase, held);
      phase += frequency / SoundBank::kSampleRate;
      if (phase >= 1) {
        phase -= std::floor(phase);
        held = noise.Next();
      }
      frequency *= step;
    }
    at += length;
  }
}

std::vector<std::int16_t> Synthesize(const Recipe& recipe) {
  std::size_t length = 0;
  for (const Voice& voice : recipe.voices) length = std::max(length, VoiceLength(voice));
  if (static_cast<double>(length) > SoundBank::kMaxClipSeconds * SoundBank::kSampleRate) {
    throw RecipeError("the recipe is longer than " + std::to_string(static_cast<int>(SoundBank::kMaxClipSeconds)) +
                      " s");
  }
  std::vector<double> mix(length, 0.0);
  for (const Voice& voice : recipe.voices) AddVoice(voice, recipe.gain, mix);
  std::vector<std::int16_t> samples(length);
  for (std::size_t i = 0; i < length; ++i) {
    const double scaled = std::clamp(mix[i], -1.0, 1.0) * 32767;
    samples[i] = static_cast<std::int16_t>(scaled < 0 ? scaled - 0.5 : scaled + 0.5);
  }
  return samples;
}

}  // namespace

SoundBank SoundBank::FromRecipes(std::string_view text) {
  SoundBank bank;
  const json recipes = json::parse(text, nullptr, false);
  if (recipes.is_discarded() || !recipes.is_object()) {
    Log::Error("[SoundBank] the sound recipes are not a JSON object: no sounds");
    return bank;
  }
  for (auto it = recipes.begin(); it != recipes.end(); ++it) {
    try {
      bank.clips_[it.key()] = Synthesize(ParseRecipe(it.value()));
    } catch (const RecipeError& error) {
      Log::Error("[SoundBank] the recipe '" + it.key() + "' is left out: " + error.what());
    }
  }
  return bank;
}

const std::vector<std::int16_t>* SoundBank::Find(std::string_view clip) const {
  const auto it = clips_.find(clip);
  return it == clips_.end() ? nullptr : &it->second;
}

std::vector<std::string> SoundBank::Names() const {
  std::vector<std::string> names;
  names.reserve(clips_.size());
  for (const auto& [name, samples] : clips_) names.push_back(name);
  return names;
}
