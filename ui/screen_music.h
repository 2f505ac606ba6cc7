#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/content_id.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"

// On the menu: the music channel plays the menu's music while the menu shows and the game's music while it
// is hidden, each from its start when it comes in. The music switch still only sets the channel's volume.
class ScreenMusic : public Component<ScreenMusic> {
 public:
  Ref<AudioSource> music;
  ClipId menuMusic;
  ClipId gameMusic;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void RemapReferences(ReferenceRemap& remap) override;

 private:
  void Play(const ClipId& clip);
};
