/*
 * Plays one clip at a time on the component's object. Play rewinds the clock and shows the first
 * pose at once; Update then adds the frame time and samples until the clip ends or wraps round.
 * The current clip is kept by name and looked up each frame, so playback stops if it is no longer
 * in the list.
 */
#include "platform/animation/legacy_animation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/scene/engine.h"

namespace {

// Summed frame times fall just short of round lengths; a clip must not run a frame longer because of it.
constexpr double kClockTolerance = 1e-7;

}  // namespace

bool LegacyAnimation::Play() {
  if (!defaultClip.empty()) return Play(defaultClip);
  if (clips.empty()) {
    Log::Warning("Animation on '" + gameObject().name() + "' has no clip to play");
    return false;
  }
  return Play(clips.front().name);
}

bool LegacyAnimation::Play(std::string_view clipName) {
  const AnimationClip* clip = Find(clipName);
  if (!clip) {
    Log::Warning("Animation on '" + gameObject().name() + "' has no clip '" + std::string(clipName) + "'");
    return false;
  }
  current_ = clip->name;
  time_ = 0;
  playing_ = true;
  clip->Sample(gameObject(), 0);
  return true;
}

void LegacyAnimation::Stop() { playing_ = false; }

void LegacyAnimation::Start() {
  if (playAutomatically) Play();
}

void LegacyAnimation::Update() {
  if (!playing_) return;
  const AnimationClip* clip = Find(current_);
  if (!clip) {
    playing_ = false;
    return;
  }
  time_ += Engine::Current().deltaTime;
  double length = clip->length();
  if (time_ < length - kClockTolerance) {
    clip->Sample(gameObject(), static_cast<float>(time_));
    return;
  }
  if (clip->loop && length > 0) {
    // Drops whole rounds: length 1 and time 2.25 leave 0.25. A time a hair below a round counts as
    // that round, and max turns the tiny negative remainder into 0.
    time_ = std::max(0.0, time_ - length * std::floor((time_ + kClockTolerance) / length));
    clip->Sample(gameObject(), static_cast<float>(time_));
    return;
  }
  // Sampled at the exact length, since the clock may stand just short of it. A looping clip of
  // length 0 ends here too.
  clip->Sample(gameObject(), static_cast<float>(length));
  playing_ = false;
  if (clip->deactivateAtEnd) gameObject().SetActive(false);
}

const AnimationClip* LegacyAnimation::Find(std::string_view clipName) const {
  for (const AnimationClip& clip : clips) {
    if (clip.name == clipName) return &clip;
  }
  return nullptr;
}
