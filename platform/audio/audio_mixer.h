#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/audio/peak_limiter.h"

// The sound output's mix: every voice playing now (the music, the one-shots) summed at its volume into
// mono signed 16-bit samples. The sum is halved, which leaves room for the music and a loud effect
// together, and a peak limiter turns down the pile-ups beyond that (a whole row of blocks breaking at
// once), so the output never reaches full scale and music and effects keep their balance. Not
// thread-safe: the caller serialises the audio thread's Mix with the main thread's changes.
class AudioMixer {
 public:
  // 0 never names a voice.
  using Voice = std::uint64_t;

  static constexpr std::size_t kMaxVoices = 24;
  // Applied to the whole mix, so a sound that reaches no limit comes out at exactly this share.
  static constexpr float kHeadroom = 0.5f;
  // The limiter's ceiling, a little under full scale so that rounding cannot reach it.
  static constexpr float kCeiling = 0.97f;
  static constexpr double kLookAheadSeconds = 0.002;
  static constexpr double kReleaseSeconds = 0.15;

  explicit AudioMixer(int sampleRate);

  // Starts `samples` at `volume` (0 to 1); the samples must outlive the voice. 0 when every voice is
  // taken: the sound is dropped, as a mixer out of channels drops it.
  Voice Play(std::span<const std::int16_t> samples, float volume, bool loop);
  void SetVolume(Voice voice, float volume);
  void Stop(Voice voice);
  // False once a voice that does not loop has played to its end, and after Stop.
  bool IsPlaying(Voice voice) const;
  std::size_t voices() const { return voices_.size(); }

  // The next samples of the mix.
  void Mix(std::span<std::int16_t> out);
  // Samples by which the output lags the voices (the limiter's look-ahead).
  std::size_t latency() const { return limiter_.latency(); }

 private:
  struct Playing {
    Voice id;
    std::span<const std::int16_t> samples;
    std::size_t position;
    float volume;
    bool loop;
  };

  Playing* Find(Voice voice);

  std::vector<Playing> voices_;
  Voice nextId_ = 1;
  PeakLimiter limiter_;
  std::vector<float> sum_;
};
