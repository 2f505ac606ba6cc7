/*
 * Sums the playing voices as floats, runs the sum through the peak limiter and rounds it to 16-bit
 * samples. Play hands out rising ids by which later calls find a voice, so the id of an ended
 * voice matches nothing. Voices made of samples leave the list when they run out, while streams
 * stay until stopped.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kFullScale = 32767.0f;

float Clamped(float volume) { return std::clamp(volume, 0.0f, 1.0f); }

// std::lround's rounding (halves away from zero) without a call into the maths library for every sample:
// a float plus or minus a half is exact in double, so truncating it rounds as lround does.
long Rounded(float value) {
  const double exact = value;
  return static_cast<long>(exact < 0 ? exact - 0.5 : exact + 0.5);
}

}  // namespace

// The limiter takes its times in samples: at 48000 Hz the look-ahead is 96 and the release 7200.
AudioMixer::AudioMixer(int sampleRate)
    : limiter_(kCeiling, static_cast<std::size_t>(std::lround(kLookAheadSeconds * sampleRate)),
               kReleaseSeconds * sampleRate) {
  voices_.reserve(kMaxVoices);
}

AudioMixer::Voice AudioMixer::Play(std::span<const std::int16_t> samples, float volume, bool loop) {
  if (voices_.size() >= kMaxVoices || samples.empty()) return 0;
  const Voice id = nextId_++;
  voices_.push_back({id, samples, 0, Clamped(volume), loop, nullptr});
  return id;
}

// The stream's address is kept, so the stream must outlive its voice.
AudioMixer::Voice AudioMixer::Play(Stream& stream, float volume) {
  if (voices_.size() >= kMaxVoices) return 0;
  const Voice id = nextId_++;
  voices_.push_back({id, {}, 0, Clamped(volume), false, &stream});
  return id;
}

// The pointer holds only until a voice is added or removed.
AudioMixer::Playing* AudioMixer::Find(Voice voice) {
  const auto found = std::find_if(voices_.begin(), voices_.end(), [voice](const Playing& p) { return p.id == voice; });
  return found == voices_.end() ? nullptr : &*found;
}

void AudioMixer::SetVolume(Voice voice, float volume) {
  if (Playing* playing = Find(voice)) playing->volume = Clamped(volume);
}

void AudioMixer::Stop(Voice voice) {
  std::erase_if(voices_, [voice](const Playing& p) { return p.id == voice; });
}

bool AudioMixer::IsPlaying(Voice voice) const {
  return std::any_of(voices_.begin(), voices_.end(), [voice](const Playing& p) { return p.id == voice; });
}

void AudioMixer::Mix(std::span<std::int16_t> out) {
  sum_.assign(out.size(), 0.0f);
  for (Playing& voice : voices_) {
    // A full-scale sample at volume 1 contributes 0.5, so two such voices reach 1.0 and the
    // limiter has to act.
    const float gain = voice.volume * kHeadroom / kFullScale;
    if (voice.stream) {
      streamed_.resize(out.size());
      voice.stream->Render(streamed_);
      for (std::size_t i = 0; i < out.size(); ++i) sum_[i] += static_cast<float>(streamed_[i]) * gain;
      continue;
    }
    for (std::size_t i = 0; i < out.size() && voice.position < voice.samples.size(); ++i) {
      sum_[i] += static_cast<float>(voice.samples[voice.position]) * gain;
      // Wrapping inside the block leaves no gap in a loop. Without looping, the position stays at
      // the end, which stops this voice and marks it for removal below.
      if (++voice.position == voice.samples.size() && voice.loop) voice.position = 0;
    }
  }
  // A stream has no samples and stays at position 0, so without the first test it would be removed
  // after one block.
  std::erase_if(voices_, [](const Playing& p) { return !p.stream && p.position >= p.samples.size(); });
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = static_cast<std::int16_t>(Rounded(limiter_.Process(sum_[i]) * kFullScale));
  }
}
