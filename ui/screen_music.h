#pragma once

#include "platform/audio/audio_source.h"
#include "platform/core/content_id.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_object.h"

// The music channel plays the menu's music while the menu shows and the game's music otherwise, each from
// its start when it comes in. The music switch still only sets the channel's volume.
class ScreenMusic : public Component<ScreenMusic> {
 public:
  Ref<AudioSource> music;
  SceneObject menu;
  ClipId menuMusic;
  ClipId gameMusic;

  void Update() override;
  void RemapReferences(ReferenceRemap& remap) override;
};
