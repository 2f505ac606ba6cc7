#include "platform/sdl/sdl_audio.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <vector>

#include "platform/audio/audio_log.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/scene/scene.h"

SdlAudio::SdlAudio(const std::string& recipesJson)
    : bank_(SoundBank::FromRecipes(recipesJson)), mixer_(SoundBank::kSampleRate) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("no sound: ") + SDL_GetError());
    return;
  }
  // No changes allowed: SDL converts our mono 16-bit samples to whatever the device plays.
  SDL_AudioSpec wanted{};
  wanted.freq = SoundBank::kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 1;
  wanted.samples = 1024;
  wanted.callback = &SdlAudio::FillStream;
  wanted.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) {
    Log::Warning(std::string("no sound: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  SDL_PauseAudioDevice(device_, 0);
  open_ = true;
  oneShotsHeard_ = AudioLog::recordedCount();
}

SdlAudio::~SdlAudio() {
  if (!open_) return;
  // Waits for a fill under way, so the device's thread is done with the mixer before it goes.
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::FillStream(void* self, Uint8* stream, int length) {
  auto& audio = *static_cast<SdlAudio*>(self);
  const std::lock_guard lock(audio.mixing_);
  const std::span<std::int16_t> samples{reinterpret_cast<std::int16_t*>(stream),
                                        static_cast<std::size_t>(length) / sizeof(std::int16_t)};
  // Paused, the voices stay where they are and the device plays silence.
  if (audio.paused_) {
    std::fill(samples.begin(), samples.end(), std::int16_t{0});
    return;
  }
  audio.mixer_.Mix(samples);
}

std::span<const std::int16_t> SdlAudio::SamplesFor(const std::string& clip) {
  const std::vector<std::int16_t>* samples = bank_.Find(clip);
  if (samples && !samples->empty()) return *samples;
  if (missing_.insert(clip).second) Log::Warning("no sound for \"" + clip + "\"");
  return {};
}

void SdlAudio::FollowSource(AudioSource& source) {
  Playing& playing = sources_[&source];
  const bool wanted = source.isPlaying() && source.clip;
  const bool restarted = playing.playCount != source.playCount() || playing.clip != source.clip.name();
  if (playing.voice != 0 && (!wanted || restarted)) Stop(playing);
  playing.playCount = source.playCount();
  playing.clip = source.clip.name();
  const float volume = source.mute ? 0 : source.volume;
  if (wanted && restarted) {
    if (bank_.HasMusic(source.clip.name())) {
      // One music at a time: a second source's music takes the place of the first.
      mixer_.Stop(musicVoice_);
      music_.Play(bank_.OpenMusic(source.clip.name()));
      // The music follows the source's volume itself, easing its changes.
      musicVoice_ = playing.voice = mixer_.Play(music_, 1);
      playing.music = playing.voice != 0;
      if (!playing.music) music_.Play(nullptr);
    } else {
      playing.voice = mixer_.Play(SamplesFor(source.clip.name()), volume, source.loop);
    }
  }
  if (playing.music) {
    music_.SetVolume(volume);
  } else if (playing.voice != 0) {
    mixer_.SetVolume(playing.voice, volume);
  }
}

void SdlAudio::Stop(Playing& playing) {
  mixer_.Stop(playing.voice);
  // A source whose music another took the place of leaves that one playing.
  if (playing.music && playing.voice == musicVoice_) music_.Play(nullptr);
  playing.voice = 0;
  playing.music = false;
}

void SdlAudio::SetPaused(bool paused) {
  if (!open_) return;
  {
    const std::lock_guard lock(mixing_);
    paused_ = paused;
  }
#ifdef __EMSCRIPTEN__
  // The browser's audio context runs on while SDL's device only goes silent: suspended, it costs nothing.
  // clang-format off
  EM_ASM({
    var context = Module['SDL2'] && Module['SDL2'].audioContext;
    if (!context) return;
    if ($0) context.suspend(); else context.resume();
  }, paused ? 1 : 0);
  // clang-format on
#endif
}

void SdlAudio::Update(Scene& scene) {
  if (!open_) return;
  const std::lock_guard lock(mixing_);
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
    if (const AudioMixer::Voice voice = mixer_.Play(SamplesFor(shot.clip), shot.volume, false)) {
      oneShotVoices_.push_back(voice);
    }
  }
  std::map<const AudioSource*, Playing> seen;
  scene.ForEachReadByBackend([&](SceneComponent& component) {
    if (auto* source = dynamic_cast<AudioSource*>(&component)) {
      FollowSource(*source);
      seen.emplace(source, sources_[source]);
    }
  });
  // Sources that are gone stop.
  for (auto& [source, playing] : sources_) {
    if (!seen.count(source) && playing.voice != 0) Stop(playing);
  }
  sources_ = std::move(seen);
  // The music gives way while a one-shot plays: an effect is heard.
  std::erase_if(oneShotVoices_, [this](AudioMixer::Voice voice) { return !mixer_.IsPlaying(voice); });
  music_.SetUnderEffects(!oneShotVoices_.empty());
}
