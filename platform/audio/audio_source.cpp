/*
 * Keeps the play state of one audio channel and sends one-shots to the AudioLog. Both ways of
 * playing refuse with a warning when the clip is missing or the component inactive.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_log.h"
#include "platform/core/log.h"

void AudioSource::Play() {
  if (!clip) {
    Log::Warning("Audio channel on '" + gameObject().name() + "' has no clip to play");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("Audio channel on '" + gameObject().name() + "' is not active and cannot play");
    return;
  }
  // Playing again while already playing shows in the count alone.
  playing_ = true;
  ++playCount_;
}

void AudioSource::Stop() { playing_ = false; }

void AudioSource::PlayOneShot(const ClipId& oneShot, float volumeScale) {
  if (!oneShot) {
    Log::Warning("One-shot without a clip on '" + gameObject().name() + "'");
    return;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning("Audio channel on '" + gameObject().name() + "' is not active and cannot play '" + oneShot.name() +
                 "'");
    return;
  }
  // A muted one-shot is still recorded, at volume 0.
  AudioLog::RecordOneShot(oneShot.name(), mute ? 0.0f : volume * volumeScale);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

// Enabling again resumes nothing unless playOnAwake is set.
void AudioSource::OnDisable() { playing_ = false; }
