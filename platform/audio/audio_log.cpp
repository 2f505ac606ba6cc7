/*
 * Keeps the one-shot log in a single state shared by the whole process. Recording trims the oldest
 * entries, appends the new one, counts it and then tells the listener.
 */
#include "platform/audio/audio_log.h"

#include "platform/scene/engine.h"

namespace {

struct AudioLogState {
  std::vector<AudioLog::OneShot> oneShots;
  AudioLog::Listener listener;
  std::size_t capacity = AudioLog::kDefaultCapacity;
  std::uint64_t recorded = 0;
};

// The first call registers the reset, which replaces the whole state, so the listener is dropped
// too.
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
  if (state.oneShots.size() >= state.capacity) {
    // Makes room for the entry about to be added: with 256 held and a capacity of 256, one is
    // dropped.
    state.oneShots.erase(
        state.oneShots.begin(),
        state.oneShots.begin() + static_cast<std::ptrdiff_t>(state.oneShots.size() - state.capacity + 1));
  }
  state.oneShots.push_back({clip, volume});
  ++state.recorded;
  if (state.listener) state.listener(clip, volume);
}

const std::vector<AudioLog::OneShot>& AudioLog::oneShots() { return State().oneShots; }

std::uint64_t AudioLog::recordedCount() { return State().recorded; }

// The capacity and the listener stay as they are.
void AudioLog::Clear() {
  State().oneShots.clear();
  State().recorded = 0;
}

void AudioLog::SetCapacity(std::size_t capacity) {
  AudioLogState& state = State();
  // A capacity of 0 would make RecordOneShot erase one entry more than it holds.
  state.capacity = capacity == 0 ? 1 : capacity;
  if (state.oneShots.size() > state.capacity) {
    state.oneShots.erase(state.oneShots.begin(),
                         state.oneShots.begin() + static_cast<std::ptrdiff_t>(state.oneShots.size() - state.capacity));
  }
}

void AudioLog::SetListener(Listener listener) { State().listener = std::move(listener); }
