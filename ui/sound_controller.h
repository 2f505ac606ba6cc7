#pragma once

#include <vector>

#include "platform/core/content_id.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"

class AudioSource;
class UIImage;

// Plays every sound effect and holds the music channel. Switching off sets a channel's volume to 0;
// playback itself never tests a switch.
class SoundController : public Component<SoundController> {
 public:
  static Ref<SoundController> instance;

  Ref<AudioSource> audioSound;
  Ref<AudioSource> BGM;
  SpriteId soundOn;
  SpriteId soundOff;
  SpriteId musicOn;
  SpriteId musicOff;
  std::vector<ClipId> ClipComboSound;
  std::vector<Ref<UIImage>> music;
  std::vector<Ref<UIImage>> sound;
  ClipId button;
  ClipId clipGameOver;
  ClipId clipExplosion;
  ClipId clipBlockBroken;
  ClipId clipBlockPlace;
  ClipId clipBlockMiss;
  ClipId clipWarning;
  ClipId clipNewBest;
  ClipId clipBestFanfare;

  void Awake() override;
  void Start() override;
  void RemapReferences(ReferenceRemap& remap) override;

  void BlockPlace();
  void BlockMiss();
  void BlockBroken();
  void ExplosionSound();
  void GameOverSound();
  void ComboSound(int num);
  // A block stands in the top two rows for the first time in the game.
  void WarningSound();
  // The game's score passed the best score, and the game-over screen that crowns it.
  void NewBestSound();
  void BestFanfareSound();
  void OnEventButtonSound();

  void SoundPower(float power);
  void MusicPower(float power);
  void OnEventSound();
  void OnEventMusic();

  void SoundStop();
  void SoundPlay();

 private:
  void PlayOneShot(const ClipId& clip);
  static void ShowSwitch(const std::vector<Ref<UIImage>>& icons, bool on, const SpriteId& onIcon,
                         const SpriteId& offIcon);
};
