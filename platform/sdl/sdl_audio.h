#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <span>
#include <string>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/sound_bank.h"

class Scene;
class AudioSource;

// Sound through the audio device that SDL2_mixer opens: every one-shot the frame played (as the audio log
// records them) as a voice of its own, and each audio source's own clip (the music) as a voice kept for
// it, looping when the source loops, at the source's volume (silent while muted). The voices are mixed
// by our own mixer (headroom and a limiter, so pile-ups never clip), which fills the device's stream.
// Without an audio device it stays silent.
class SdlAudio {
 public:
  // Synthesizes the clips of the recipes and opens the device; silent (logged) when either fails.
  explicit SdlAudio(const std::string& recipesJson);
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool open() const { return open_; }
  // After a frame: starts what the frame asked for and follows the sources' volumes.
  void Update(Scene& scene);

 private:
  struct Playing {
    AudioMixer::Voice voice = 0;
    std::string clip;
    int playCount = 0;
  };

  // The device's thread asks for the next samples here.
  static void FillStream(void* self, Uint8* stream, int length);
  std::span<const std::int16_t> SamplesFor(const std::string& clip);
  void FollowSource(AudioSource& source);

  SoundBank bank_;
  bool open_ = false;
  // The mixer is shared with the device's thread.
  std::mutex mixing_;
  AudioMixer mixer_;
  std::set<std::string, std::less<>> missing_;
  std::uint64_t oneShotsHeard_ = 0;
  std::map<const AudioSource*, Playing> sources_;
};
