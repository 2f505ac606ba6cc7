#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/synth.h"

// Music made of sections: each section a recipe, the order naming which plays when, round and round.
struct MusicScore {
  std::vector<synth::Recipe> sections;
  std::vector<std::size_t> order;
};

// Music as it is heard: each section synthesized a block at a time, the next beginning on the sample after
// the last one's end, and after the last section of the order the first again. Sections end in silence,
// so the joins make no click; nothing of the music is kept but the block being made.
class MusicStream {
 public:
  explicit MusicStream(std::shared_ptr<const MusicScore> score);

  // The next `count` samples, mono 16-bit at the bank's rate.
  void Render(std::int16_t* out, std::size_t count);
  // Samples of one round of the order.
  std::size_t RoundLength() const;
  // Which entry of the order is heard now.
  std::size_t Place() const { return place_; }

 private:
  void BeginSection();

  std::shared_ptr<const MusicScore> score_;
  std::vector<std::size_t> lengths_;
  std::size_t place_ = 0;
  std::size_t at_ = 0;
  std::vector<synth::VoicePlayer> voices_;
  std::vector<float> mix_;
};
