#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/scene/scene_component.h"

// Plays keyframed clips on its own object, on game time. A clip that ends stops (or starts over when it
// loops); the object keeps the last pose.
class LegacyAnimation : public Component<LegacyAnimation> {
 public:
  std::vector<AnimationClip> clips;
  // The clip Play() plays; empty means the first clip.
  std::string defaultClip;
  bool playAutomatically = false;

  // Starts the clip from its beginning and puts the object in its first pose; false when there is no
  // such clip (logged).
  bool Play();
  bool Play(std::string_view clipName);
  void Stop();
  bool isPlaying() const { return playing_; }
  bool IsPlaying(std::string_view clipName) const { return playing_ && current_ == clipName; }
  const std::string& currentClip() const { return current_; }
  float time() const { return static_cast<float>(time_); }

  void Start() override;
  void Update() override;

 private:
  const AnimationClip* Find(std::string_view clipName) const;

  std::string current_;
  double time_ = 0;
  bool playing_ = false;
};
