/*
 * Plays one-shot effects through one audio source and controls the volume of a second one for
 * music. Awake calls DataInGame::GetData before Start applies the saved levels to the sources and
 * the switch icons. The two toggles work out the new state from the DataInGame values, so
 * SoundPower and MusicPower write each change to the source, to DataInGame and to the prefs
 * together.
 */
#include "ui/sound_controller.h"

#include <cassert>

#include "game/data_in_game.h"
#include "platform/audio/audio_source.h"
#include "platform/gui/ui_image.h"
#include "platform/scene/engine.h"
#include "platform/storage/prefs_store.h"

Ref<SoundController> SoundController::instance;

void SoundController::Awake() {
  instance = Ref<SoundController>(this);
  DataInGame::GetData();
}

void SoundController::Start() {
  if (audioSound) audioSound->volume = DataInGame::IsSoundSave;
  SoundPower(DataInGame::IsSoundSave);
  MusicPower(DataInGame::IsMusicSave);
  ShowSwitch(music, DataInGame::IsMusicSave > 0, musicOn, musicOff);
  ShowSwitch(sound, DataInGame::IsSoundSave > 0, soundOn, soundOff);
}

void SoundController::RemapReferences(ReferenceRemap& remap) {
  remap.Remap(audioSound);
  remap.Remap(BGM);
  remap.Remap(music);
  remap.Remap(sound);
}

void SoundController::BlockPlace() { PlayOneShot(clipBlockPlace); }

void SoundController::BlockMiss() { PlayOneShot(clipBlockMiss); }

void SoundController::BlockBroken() { PlayOneShot(clipBlockBroken); }

void SoundController::ExplosionSound() { PlayOneShot(clipExplosion); }

void SoundController::GameOverSound() { PlayOneShot(clipGameOver); }

void SoundController::ComboSound(int num) {
  // The caller must pass a zero-based index: with five clips, 0 to 4 are valid.
  assert(num >= 0 && num < static_cast<int>(ClipComboSound.size()) && "a combo clip per combo step");
  PlayOneShot(ClipComboSound[num]);
}

void SoundController::WarningSound() { PlayOneShot(clipWarning); }

void SoundController::NewBestSound() { PlayOneShot(clipNewBest); }

void SoundController::BestFanfareSound() { PlayOneShot(clipBestFanfare); }

void SoundController::OnEventButtonSound() { PlayOneShot(button); }

void SoundController::SoundPower(float power) {
  if (audioSound) audioSound->volume = power;
  // Has to follow every change of level, because the next OnEventSound decides from this value
  // whether to switch on or off.
  DataInGame::IsSoundSave = power;
  Engine::Current().prefs().SetFloat("IsSoundSave", power);
}

void SoundController::MusicPower(float power) {
  if (BGM) BGM->volume = power;
  DataInGame::IsMusicSave = power;
  Engine::Current().prefs().SetFloat("IsMusicSave", power);
}

void SoundController::OnEventSound() {
  // Any level above 0 counts as on, so a saved 0.4 switches to 0 and the next press gives 1, not
  // 0.4 again.
  const float power = DataInGame::IsSoundSave > 0 ? 0.0f : 1.0f;
  SoundPower(power);
  ShowSwitch(sound, power > 0, soundOn, soundOff);
}

void SoundController::OnEventMusic() {
  const float power = DataInGame::IsMusicSave > 0 ? 0.0f : 1.0f;
  MusicPower(power);
  ShowSwitch(music, power > 0, musicOn, musicOff);
}

void SoundController::SoundStop() {
  if (audioSound && audioSound->isPlaying()) audioSound->Stop();
}

void SoundController::SoundPlay() {
  if (audioSound) audioSound->Play();
}

void SoundController::PlayOneShot(const ClipId& clip) {
  if (audioSound) audioSound->PlayOneShot(clip);
}

void SoundController::ShowSwitch(const std::vector<Ref<UIImage>>& icons, bool on, const SpriteId& onIcon,
                                 const SpriteId& offIcon) {
  for (const Ref<UIImage>& icon : icons) {
    if (icon) icon->sprite = on ? onIcon : offIcon;
  }
  // Reported once for the whole list, after the last sprite is assigned.
  scene_detail::NoteVisualChange();
}
