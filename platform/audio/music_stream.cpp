/*
 * Synthesizes music section by section into the caller's buffer, going round the score's order.
 * Section lengths are worked out once, and the voice players are rebuilt at each section's start.
 */
#include "platform/audio/music_stream.h"

#include <algorithm>
#include <cassert>
#include <numeric>

MusicStream::MusicStream(std::shared_ptr<const MusicScore> score) : score_(std::move(score)) {
  assert(score_ && !score_->order.empty() && "music has at least one section to play");
  for (const synth::Recipe& section : score_->sections) lengths_.push_back(synth::Length(section));
  BeginSection();
}

// Expects place_ to be set already; the order's entries must be valid section indices.
void MusicStream::BeginSection() {
  at_ = 0;
  voices_.clear();
  const synth::Recipe& section = score_->sections[score_->order[place_]];
  for (const synth::Voice& voice : section.voices) voices_.emplace_back(voice, section.gain);
}

void MusicStream::Render(std::int16_t* out, std::size_t count) {
  while (count > 0) {
    const std::size_t length = lengths_[score_->order[place_]];
    // With 100 samples left in the section and 256 wanted, this pass makes 100 and the next
    // section supplies the rest.
    const std::size_t take = std::min(count, length - at_);
    mix_.assign(take, 0.0f);
    for (synth::VoicePlayer& voice : voices_) voice.Add(mix_.data(), take);
    for (std::size_t i = 0; i < take; ++i) out[i] = synth::ToSample(mix_[i]);
    out += take;
    count -= take;
    at_ += take;
    // The switch happens at once, so Place() already names the next entry when a block ends
    // exactly on a join.
    if (at_ == length) {
      place_ = (place_ + 1) % score_->order.size();
      BeginSection();
    }
  }
}

// A section listed twice in the order counts twice.
std::size_t MusicStream::RoundLength() const {
  return std::accumulate(score_->order.begin(), score_->order.end(), std::size_t{0},
                         [this](std::size_t sum, std::size_t section) { return sum + lengths_[section]; });
}
