#include "platform/audio/audio_log.h"

#include "platform/scene/engine.h"

namespace {

struct AudioLogState {
  std::vector<AudioLog::OneShot> oneShots;
  AudioLog::Listener listener;
};

AudioLogState& State() {
  static AudioLogState state;
  static const bool registered = [] {
    Engine::RegisterStaticReset([] { State() = AudioLogState{}; });
    return true;
  }();
  (void)registered;
  return state;
}

}  // namespace

void AudioLog::RecordOneShot(const std::string& clip, float volume) {
  AudioLogState& state = State();
  state.oneShots.push_back({clip, volume});
  if (state.listener) state.listener(clip, volume);
}

const std::vector<AudioLog::OneShot>& AudioLog::oneShots() { return State().oneShots; }

void AudioLog::Clear() { State().oneShots.clear(); }

void AudioLog::SetListener(Listener listener) { State().listener = std::move(listener); }
