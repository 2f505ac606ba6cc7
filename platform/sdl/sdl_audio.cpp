#include "platform/sdl/sdl_audio.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/audio_log.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"

namespace {

constexpr int kChannels = 24;

int MixVolume(float volume) {
  return static_cast<int>(std::lround(std::fmin(std::fmax(volume, 0.0f), 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudio::SdlAudio(const std::string& recipesJson) : bank_(SoundBank::FromRecipes(recipesJson)) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("no sound: ") + SDL_GetError());
    return;
  }
  if (Mix_OpenAudio(SoundBank::kSampleRate, AUDIO_S16SYS, 1, 1024) != 0) {
    Log::Warning(std::string("no sound: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(kChannels);
  open_ = true;
  oneShotsHeard_ = AudioLog::recordedCount();
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  music_.Play(nullptr);
  Mix_HaltChannel(-1);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::ChunkFor(const std::string& clip) {
  auto found = chunks_.find(clip);
  if (found != chunks_.end()) return found->second.get();
  const std::vector<std::int16_t>* samples = bank_.Find(clip);
  Chunk chunk;
  // The chunk reads the bank's samples in place; the bank lives as long as the chunks.
  if (samples && !samples->empty()) {
    chunk.reset(Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(samples->data())),
                                  static_cast<Uint32>(samples->size() * sizeof(std::int16_t))));
  } else {
    Log::Warning("no sound for \"" + clip + "\"");
  }
  Mix_Chunk* raw = chunk.get();
  chunks_.emplace(clip, std::move(chunk));
  return raw;
}

void SdlAudio::FollowSource(AudioSource& source) {
  Playing& playing = sources_[&source];
  const bool wanted = source.isPlaying() && source.clip;
  const bool restarted = playing.playCount != source.playCount() || playing.clip != source.clip.name();
  if ((playing.channel >= 0 || playing.music) && (!wanted || restarted)) {
    if (playing.channel >= 0) Mix_HaltChannel(playing.channel);
    if (playing.music) music_.Play(nullptr);
    playing.channel = -1;
    playing.music = false;
  }
  playing.playCount = source.playCount();
  playing.clip = source.clip.name();
  if (wanted && restarted) {
    if (bank_.HasMusic(source.clip.name())) {
      music_.Play(bank_.OpenMusic(source.clip.name()));
      playing.music = music_.playing();
    } else if (Mix_Chunk* chunk = ChunkFor(source.clip.name())) {
      playing.channel = Mix_PlayChannel(-1, chunk, source.loop ? -1 : 0);
    }
  }
  const float volume = source.mute ? 0.0f : source.volume;
  if (playing.channel >= 0) Mix_Volume(playing.channel, MixVolume(volume));
  if (playing.music) music_.SetVolume(volume);
}

void SdlAudio::Update(Scene& scene) {
  if (!open_) return;
  const std::vector<AudioLog::OneShot>& oneShots = AudioLog::oneShots();
  // The log is a ring of the latest one-shots, and starts over when it is cleared.
  const std::uint64_t recorded = AudioLog::recordedCount();
  if (recorded < oneShotsHeard_) oneShotsHeard_ = 0;
  const std::size_t fresh =
      static_cast<std::size_t>(std::min<std::uint64_t>(recorded - oneShotsHeard_, oneShots.size()));
  oneShotsHeard_ = recorded;
  for (std::size_t i = oneShots.size() - fresh; i < oneShots.size(); ++i) {
    const AudioLog::OneShot& shot = oneShots[i];
    if (shot.volume <= 0) continue;
    Mix_Chunk* chunk = ChunkFor(shot.clip);
    if (!chunk) continue;
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0) Mix_Volume(channel, MixVolume(shot.volume));
  }
  std::map<const AudioSource*, Playing> seen;
  scene.ForEachComponent([&](SceneComponent& component) {
    if (auto* source = dynamic_cast<AudioSource*>(&component)) {
      FollowSource(*source);
      seen.emplace(source, sources_[source]);
    }
  });
  // Sources that are gone stop.
  for (const auto& [source, playing] : sources_) {
    if (seen.count(source)) continue;
    if (playing.channel >= 0) Mix_HaltChannel(playing.channel);
    if (playing.music) music_.Play(nullptr);
  }
  sources_ = std::move(seen);
  // The music gives way while any channel but the sources' own plays: an effect is heard.
  int ownChannels = 0;
  for (const auto& [source, playing] : sources_) {
    if (playing.channel >= 0 && Mix_Playing(playing.channel)) ++ownChannels;
  }
  music_.SetUnderEffects(Mix_Playing(-1) > ownChannels);
}
