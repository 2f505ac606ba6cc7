#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/music_stream.h"
#include "platform/audio/synth.h"

// Every clip of the game, synthesized from small recipes (oscillator, pitch sweep, envelope, notes in
// sequence, voices mixed), so no recorded audio ships with the program; and the music, whose sections are
// synthesized as they are heard. The recipes are read and checked at once; a clip is synthesized the
// first time it is asked for, so starting costs nothing and clips never heard take no memory. The recipe
// format is described in assets/sound/README.md.
class SoundBank {
 public:
  static constexpr int kSampleRate = 44100;
  // Longest clip (or section of music) a recipe may ask for: a typo in a length must not allocate without
  // bound.
  static constexpr double kMaxClipSeconds = 60;

  // Synthesizes every recipe of the JSON text; a malformed recipe is logged (platform/core/log.h) and left out.
  static SoundBank FromRecipes(std::string_view json);

  // Mono signed 16-bit samples at kSampleRate, or null when the bank has no such clip. The samples stay
  // where they are for the bank's life.
  const std::vector<std::int16_t>* Find(std::string_view clip) const;
  // Clips synthesized so far.
  std::size_t synthesized() const { return clips_.size(); }
  // In name order: the clips, then the music.
  std::vector<std::string> Names() const;
  std::vector<std::string> MusicNames() const;

  bool HasMusic(std::string_view name) const;
  // The music from its first section; null when the bank has no such music.
  std::unique_ptr<MusicStream> OpenMusic(std::string_view name) const;

 private:
  std::map<std::string, synth::Recipe, std::less<>> recipes_;
  // Filled as clips are first asked for: a cache, so asking stays a const question.
  mutable std::map<std::string, std::vector<std::int16_t>, std::less<>> clips_;
  std::map<std::string, std::shared_ptr<const MusicScore>, std::less<>> music_;
};
