#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/sound_bank.h"
#include "platform/sdl/sdl_music.h"

class Scene;
class AudioSource;

// Sound through an SDL audio device: every one-shot the frame played (as the audio log
// records them) as a voice of its own, and each audio source's own clip as a voice kept for it, looping
// when the source loops, at the source's volume (silent while muted). A source whose clip is the bank's
// music plays it as a streamed voice (SdlMusic), which gives way while one-shots play. The voices are
// mixed by our own mixer (headroom and a limiter, so pile-ups never clip), which fills the device's
// stream. Without an audio device it stays silent.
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
  // Holds all sound where it is (a hidden page), and lets it go on.
  void SetPaused(bool paused);

 private:
  struct Playing {
    AudioMixer::Voice voice = 0;
    bool music = false;
    std::string clip;
    int playCount = 0;
  };

  // The device's thread asks for the next samples here.
  static void FillStream(void* self, Uint8* stream, int length);
  std::span<const std::int16_t> SamplesFor(const std::string& clip);
  void FollowSource(AudioSource& source);
  void Stop(Playing& playing);

  SoundBank bank_;
  bool open_ = false;
  SDL_AudioDeviceID device_ = 0;
  // The mixer, and the music it renders, are shared with the device's thread. The music outlives the
  // mixer's voice of it.
  std::mutex mixing_;
  bool paused_ = false;  // under mixing_
  SdlMusic music_;
  AudioMixer mixer_;
  AudioMixer::Voice musicVoice_ = 0;
  std::set<std::string, std::less<>> missing_;
  std::uint64_t oneShotsHeard_ = 0;
  // The one-shots' voices that may still play: the music gives way while one does.
  std::vector<AudioMixer::Voice> oneShotVoices_;
  std::map<const AudioSource*, Playing> sources_;
};
