/*
 * Turns JSON text into checked synth recipes and music scores, and makes clips from them on
 * demand. FromRecipes walks the top-level object twice, music first, because only then is it known
 * which recipes are sections and which are clips. The parsers throw RecipeError, which FromRecipes
 * catches per entry, so a bad entry is logged and left out, along with the music that names it.
 * Afterwards Find fills the clip cache and OpenMusic hands out streams. Find writes to that cache
 * without a lock although it is const, so threads sharing a bank must take turns.
 */
#include "platform/audio/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <stdexcept>

#include "platform/audio/synth.h"
#include "platform/core/log.h"

namespace {

using nlohmann::json;

// Rejects one entry: the message says where in the recipe the trouble is, such as "voice 0 note
// 2", and FromRecipes adds the entry's name.
struct RecipeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using synth::Note;
using synth::Recipe;
using synth::Voice;
using synth::Wave;

// Limits in Hz for pitches given as numbers. The lowest must stay above 0, as VoicePlayer divides
// by the pitch to get a glide's ratio. Note names need no check: they span about 15.4 Hz (Cb0) to
// 16744 Hz (B#9).
constexpr double kLowestPitch = 1;
constexpr double kHighestPitch = 20000;

// Makes a misspelled optional key an error instead of a silent default. Callers check first that
// `object` is one: key() on an array's iterator throws the JSON library's own exception, which
// FromRecipes does not catch.
void RequireOnlyKeys(const json& object, std::initializer_list<std::string_view> keys, const std::string& where) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (std::find(keys.begin(), keys.end(), it.key()) == keys.end()) {
      throw RecipeError(where + " has an unknown key '" + it.key() + "'");
    }
  }
}

// Both bounds are inclusive, and a missing key returns `fallback` without testing it against them.
double Number(const json& object, const char* key, double fallback, double lo, double hi, const std::string& where) {
  if (!object.contains(key)) return fallback;
  const json& value = object.at(key);
  if (!value.is_number()) throw RecipeError(where + ": '" + key + "' is not a number");
  const double number = value.get<double>();
  // NaN compares false with both bounds, so it needs a test of its own.
  if (!std::isfinite(number) || number < lo || number > hi) {
    throw RecipeError(where + ": '" + key + "' is out of range");
  }
  return number;
}

// "A4" is 440 Hz; sharps as "C#5", flats as "Eb3".
std::optional<double> NoteFrequency(const std::string& name) {
  // Counted up from C, because octave numbers change at C: A is 9 and B is 11.
  static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
  int semitone = kSemitones[name[0] - 'A'];
  std::size_t i = 1;
  if (name[i] == '#' || name[i] == 'b') {
    // Cb gives -1 and B# gives 12, which the sum below carries into the next octave: Cb4 is 60 - 1
    // = 59, the same as B3.
    semitone += name[i] == '#' ? 1 : -1;
    ++i;
  }
  // One octave digit must end the name. The length is tested first, so "A#" is refused before the
  // character past its end is looked at.
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return std::nullopt;
  // A4 is 12 * 5 + 9 = 69, hence exactly 440 Hz; C4 is 60, nine semitones lower, about 261.6 Hz.
  const int midi = 12 * (name[i] - '0' + 1) + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// The key must be present, so callers test for it first; the fallback of 0 passed to Number is
// then never used.
double Pitch(const json& note, const char* key, const std::string& where) {
  const json& value = note.at(key);
  if (value.is_string()) {
    const std::optional<double> frequency = NoteFrequency(value.get<std::string>());
    if (!frequency) throw RecipeError(where + ": '" + value.get<std::string>() + "' is not a note name");
    return *frequency;
  }
  return Number(note, key, 0, kLowestPitch, kHighestPitch, where);
}

// The wave is required, although Voice has a default for it.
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

// Reads either a rest or a pitched note; the presence of "rest" decides, and its value is the
// duration. A rest may last 0 seconds, a note may not.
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
  // Without "to" the note ends on the pitch it starts on, so its glide ratio is 1 and its
  // frequency stays put.
  note.to = item.contains("to") ? Pitch(item, "to", where) : note.pitch;
  note.seconds = Number(item, "seconds", 0, 0, SoundBank::kMaxClipSeconds, where);
  // Number lets its lower bound through, so 0 is refused here, as is a missing value's fallback.
  if (note.seconds <= 0) throw RecipeError(where + ": 'seconds' must be above 0");
  note.gain = Number(item, "gain", 1, 0, 4, where);
  return note;
}

// Missing envelope and gain keys keep the defaults of synth::Voice, so those are set in one place.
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
  // The list is not empty here, so this is true only when each note really is a rest.
  if (std::all_of(voice.notes.begin(), voice.notes.end(), [](const Note& note) { return note.rest; })) {
    throw RecipeError(where + " is silent: it has only rests");
  }
  return voice;
}

// Recipe, voice and note gains multiply, up to 4 * 4 * 4 = 64; ToSample clamps whatever exceeds
// full scale.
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

// Number bounds each note alone, not their sum: two notes of 60 s pass it but make a voice of 120
// s. The limit is 60 * 44100 = 2646000 samples in the longest voice, and exactly that many still
// pass.
void RequireWithinLimit(const Recipe& recipe) {
  if (static_cast<double>(synth::Length(recipe)) > SoundBank::kMaxClipSeconds * SoundBank::kSampleRate) {
    throw RecipeError("the recipe is longer than " + std::to_string(static_cast<int>(SoundBank::kMaxClipSeconds)) +
                      " s");
  }
}

// The sections of music, in order: names of recipes of the same file.
std::vector<std::string> ParseSections(const json& item) {
  // Checks only the form. Whether each name has a usable recipe is known once FromRecipes has
  // parsed them all.
  RequireOnlyKeys(item, {"sections"}, "the music");
  const json& names = item.at("sections");
  if (!names.is_array() || names.empty()) throw RecipeError("the music has no sections");
  std::vector<std::string> sections;
  for (const json& name : names) {
    if (!name.is_string()) throw RecipeError("a section of the music is not a recipe's name");
    sections.push_back(name.get<std::string>());
  }
  return sections;
}

// The key alone decides, so an entry with malformed sections is reported as music and never tried
// as a recipe.
bool IsMusic(const json& item) { return item.is_object() && item.contains("sections"); }

}  // namespace

SoundBank SoundBank::FromRecipes(std::string_view text) {
  SoundBank bank;
  // With exceptions turned off, bad JSON comes back as a discarded value.
  const json recipes = json::parse(text, nullptr, false);
  if (recipes.is_discarded() || !recipes.is_object()) {
    Log::Error("[SoundBank] the sound recipes are not a JSON object: no sounds");
    return bank;
  }
  // Music first: the recipes it names are its sections, kept to be synthesized as they are heard.
  std::map<std::string, std::vector<std::string>, std::less<>> music;
  std::set<std::string, std::less<>> sections;
  for (auto it = recipes.begin(); it != recipes.end(); ++it) {
    if (!IsMusic(it.value())) continue;
    try {
      // The right side is evaluated first, so when ParseSections throws, no empty entry is left in
      // `music`.
      music[it.key()] = ParseSections(it.value());
      sections.insert(music[it.key()].begin(), music[it.key()].end());
    } catch (const RecipeError& error) {
      Log::Error("[SoundBank] the music '" + it.key() + "' is left out: " + error.what());
    }
  }
  std::map<std::string, Recipe, std::less<>> parsed;
  for (auto it = recipes.begin(); it != recipes.end(); ++it) {
    if (IsMusic(it.value())) continue;
    try {
      Recipe recipe = ParseRecipe(it.value());
      RequireWithinLimit(recipe);
      // A recipe named as a section is kept out of `recipes_`, so Find and Names do not know it as
      // a clip.
      if (sections.count(it.key())) {
        parsed.emplace(it.key(), std::move(recipe));
      } else {
        bank.recipes_.insert_or_assign(it.key(), std::move(recipe));
      }
    } catch (const RecipeError& error) {
      Log::Error("[SoundBank] the recipe '" + it.key() + "' is left out: " + error.what());
    }
  }
  for (const auto& [name, order] : music) {
    auto score = std::make_shared<MusicScore>();
    std::map<std::string, std::size_t, std::less<>> index;
    for (const std::string& section : order) {
      const auto found = parsed.find(section);
      if (found == parsed.end()) {
        Log::Error("[SoundBank] the music '" + name + "' is left out: its section '" + section + "' has no recipe");
        score.reset();
        break;
      }
      // Repeats share one recipe: the order a, b, a stores two sections and the positions 0, 1, 0.
      const auto [at, added] = index.emplace(section, score->sections.size());
      // Not moved out of `parsed`, since other music may name the same section.
      if (added) score->sections.push_back(found->second);
      score->order.push_back(at->second);
    }
    if (score) bank.music_.emplace(name, std::move(score));
  }
  return bank;
}

// The pointer stays good because std::map does not move its elements on insertion and nothing here
// erases from `clips_`.
const std::vector<std::int16_t>* SoundBank::Find(std::string_view clip) const {
  if (const auto made = clips_.find(clip); made != clips_.end()) return &made->second;
  const auto recipe = recipes_.find(clip);
  if (recipe == recipes_.end()) return nullptr;
  return &clips_.emplace(recipe->first, synth::Synthesize(recipe->second)).first->second;
}

bool SoundBank::HasMusic(std::string_view name) const { return music_.find(name) != music_.end(); }

// Each call makes a new stream, handed the bank's shared const score.
std::unique_ptr<MusicStream> SoundBank::OpenMusic(std::string_view name) const {
  const auto it = music_.find(name);
  if (it == music_.end()) return nullptr;
  return std::make_unique<MusicStream>(it->second);
}

std::vector<std::string> SoundBank::MusicNames() const {
  std::vector<std::string> names;
  for (const auto& [name, score] : music_) names.push_back(name);
  return names;
}

// Lists clips whether or not they have been synthesized yet, and synthesizes none.
std::vector<std::string> SoundBank::Names() const {
  std::vector<std::string> names;
  names.reserve(recipes_.size());
  for (const auto& [name, recipe] : recipes_) names.push_back(name);
  return names;
}
