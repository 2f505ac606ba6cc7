#pragma once

#include <SDL_mixer.h>

#include <atomic>
#include <memory>
#include <vector>

#include "platform/audio/music_stream.h"

// The music on SDL_mixer's music stream, its sections synthesized block by block as the device asks for
// them, so the joins have no gap and nothing long is kept. It plays at the music channel's volume and
// gives way to the effects: while one plays, the music eases down to a share of its volume and back up
// after. The device's callback reads the stream; the main thread swaps it only with the callback unhooked.
class SdlMusic {
 public:
  // How far the music gives way while effects play, and in how many seconds it eases down or up.
  static constexpr float kUnderEffects = 0.55f;
  static constexpr float kEaseSeconds = 0.12f;

  SdlMusic() = default;
  ~SdlMusic();
  SdlMusic(const SdlMusic&) = delete;
  SdlMusic& operator=(const SdlMusic&) = delete;

  // Plays `stream` from its start in place of anything before; null stops the music.
  void Play(std::unique_ptr<MusicStream> stream);
  bool playing() const { return stream_ != nullptr; }
  void SetVolume(float volume) { volume_.store(volume); }
  void SetUnderEffects(bool under) { underEffects_.store(under); }

  // Fills `frames` frames of `channels` interleaved 16-bit samples: what the device's callback does, and
  // what tests hear.
  void Fill(std::int16_t* out, int frames, int channels);

 private:
  static void Callback(void* self, Uint8* stream, int bytes);

  std::unique_ptr<MusicStream> stream_;
  std::atomic<float> volume_{1};
  std::atomic<bool> underEffects_{false};
  // Touched by the callback only.
  float gain_ = -1;
  int channels_ = 1;
  std::vector<std::int16_t> mono_;
};
