#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/sound_bank.h"
#include "platform/scene/component_ref.h"
#include "platform/sdl/sdl_music.h"

class Scene;
class AudioSource;

// Sound through SDL2_mixer: every one-shot the frame played (as the audio log records them) on a channel
// of its own, and each audio source's own clip on a channel kept for it, looping when the source loops, at
// the source's volume (silent while muted). A source whose clip is the bank's music plays it on the music
// stream (SdlMusic), which gives way while one-shots play. Without an audio device it stays silent.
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
  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
  };
  using Chunk = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
  struct Playing {
    int channel = -1;
    bool music = false;
    std::string clip;
    int playCount = 0;
  };

  Mix_Chunk* ChunkFor(const std::string& clip);
  void FollowSource(AudioSource& source);

  SoundBank bank_;
  bool open_ = false;
  std::map<std::string, Chunk, std::less<>> chunks_;
  std::uint64_t oneShotsHeard_ = 0;
  std::map<const AudioSource*, Playing> sources_;
  SdlMusic music_;
};
