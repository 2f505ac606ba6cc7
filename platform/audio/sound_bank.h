#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/music_stream.h"

// Every clip of the game, synthesized at start-up from small recipes (oscillator, pitch sweep, envelope,
// notes in sequence, voices mixed), so no recorded audio ships with the program; and the music, whose
// sections are synthesized as they are heard. The recipe format is described in assets/sound/README.md.
class SoundBank {
 public:
  static constexpr int kSampleRate = 44100;
  // Longest clip (or section of music) a recipe may ask for: a typo in a length must not allocate without
  // bound.
  static constexpr double kMaxClipSeconds = 60;

  // Synthesizes every recipe of the JSON text; a malformed recipe is logged (platform/core/log.h) and left out.
  static SoundBank FromRecipes(std::string_view json);

  // Mono signed 16-bit samples at kSampleRate, or null when the bank has no such clip.
  const std::vector<std::int16_t>* Find(std::string_view clip) const;
  // In name order: the clips, then the music.
  std::vector<std::string> Names() const;
  std::vector<std::string> MusicNames() const;

  bool HasMusic(std::string_view name) const;
  // The music from its first section; null when the bank has no such music.
  std::unique_ptr<MusicStream> OpenMusic(std::string_view name) const;

 private:
  std::map<std::string, std::vector<std::int16_t>, std::less<>> clips_;
  std::map<std::string, std::shared_ptr<const MusicScore>, std::less<>> music_;
};
