#pragma once

#include "platform/core/content_id.h"
#include "platform/scene/scene_component.h"

// An audio channel: its own clip (music, looping or not) and one-shots laid over it. Everything is heard
// at `volume` (silent while muted). The headless backend knows no clip lengths, so its own clip plays
// until stopped; the desktop backend reads this state to play.
class AudioSource : public Component<AudioSource> {
 public:
  ClipId clip;
  float volume = 1;
  bool mute = false;
  bool loop = false;
  // Starts the own clip when the component is enabled; disabling it stops the clip.
  bool playOnAwake = false;

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  // Plays `oneShot` once at volume × volumeScale, overlapping anything else; recorded in the AudioLog.
  void PlayOneShot(const ClipId& oneShot, float volumeScale = 1);
  int playCount() const { return playCount_; }

  void OnEnable() override;
  void OnDisable() override;
  bool ReadByBackend() const override { return true; }

 private:
  bool playing_ = false;
  int playCount_ = 0;
};
