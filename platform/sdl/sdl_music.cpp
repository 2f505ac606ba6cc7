/*
 * Renders the current music stream into a mono buffer, scales each sample by a gliding gain and
 * copies it to every channel. Play swaps the stream, while the volume and the under-effects flag
 * are atomics read once per block, so a change to them takes effect at the next block.
 */
#include "platform/sdl/sdl_music.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/sound_bank.h"

void SdlMusic::Play(std::unique_ptr<MusicStream> stream) {
  stream_ = std::move(stream);
  gain_ = -1;
}

void SdlMusic::Render(std::span<std::int16_t> out) { Fill(out.data(), static_cast<int>(out.size()), 1); }

void SdlMusic::Fill(std::int16_t* out, int frames, int channels) {
  if (frames <= 0) return;
  const auto count = static_cast<std::size_t>(frames);
  // Only grows, so a block no longer than the largest so far allocates nothing here.
  if (mono_.size() < count) mono_.resize(count);
  if (stream_) {
    stream_->Render(mono_.data(), count);
  } else {
    std::fill(mono_.begin(), mono_.begin() + static_cast<std::ptrdiff_t>(count), std::int16_t{0});
  }
  const float target = std::clamp(volume_.load(), 0.0f, 1.0f) * (underEffects_.load() ? kUnderEffects : 1.0f);
  // A fresh stream starts at its volume; changes glide, so a step makes no click.
  if (gain_ < 0) gain_ = target;
  // The step crosses the full range in kEaseSeconds: from 1 down to 0.55 takes 0.45 of that, 0.054
  // seconds.
  const float step = 1.0f / (kEaseSeconds * SoundBank::kSampleRate);
  for (std::size_t i = 0; i < count; ++i) {
    if (gain_ < target) gain_ = std::min(target, gain_ + step);
    if (gain_ > target) gain_ = std::max(target, gain_ - step);
    const auto sample = static_cast<std::int16_t>(std::lround(static_cast<float>(mono_[i]) * gain_));
    for (int c = 0; c < channels; ++c)
      out[i * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = sample;
  }
}
