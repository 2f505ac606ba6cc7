#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/music_stream.h"

// The music as a voice of the sound output's mixer, its sections synthesized block by block as the device
// asks for them, so the joins have no gap and nothing long is kept. It plays at the music source's volume
// and gives way to the effects: while one plays, the music eases down to a share of its volume and back up
// after. The mixer renders it on the device's thread; the owner serialises Play with that, as with every
// other change to the mixer.
class SdlMusic : public AudioMixer::Stream {
 public:
  // How far the music gives way while effects play, and in how many seconds it eases down or up.
  static constexpr float kUnderEffects = 0.55f;
  static constexpr float kEaseSeconds = 0.12f;

  // Plays `stream` from its start in place of anything before; null stops the music.
  void Play(std::unique_ptr<MusicStream> stream);
  bool playing() const { return stream_ != nullptr; }
  void SetVolume(float volume) { volume_.store(volume); }
  void SetUnderEffects(bool under) { underEffects_.store(under); }

  // The mixer's voice: the device's mono samples.
  void Render(std::span<std::int16_t> out) override;
  // Fills `frames` frames of `channels` interleaved 16-bit samples.
  void Fill(std::int16_t* out, int frames, int channels);

 private:
  std::unique_ptr<MusicStream> stream_;
  std::atomic<float> volume_{1};
  std::atomic<bool> underEffects_{false};
  // Touched while rendering only.
  float gain_ = -1;
  std::vector<std::int16_t> mono_;
};
