/*
 * Remembers the serial of the last game announced, so a game with another serial can be announced
 * without a reset.
 */
#include "ui/new_best_notice.h"

#include "game/playing_controller.h"
#include "ui/sound_controller.h"

void NewBestNotice::Update() {
  const PlayingController* game = PlayingController::instance.get();
  if (!game || !game->NewBestThisGame() || shownInGame_ == game->gameSerial()) return;
  // Marked before the banner is checked, so the sound plays once even without one.
  shownInGame_ = game->gameSerial();
  if (banner) {
    banner->gameObject().SetActive(true);
    banner->Play();
  }
  if (SoundController::instance) SoundController::instance->NewBestSound();
}

void NewBestNotice::RemapReferences(ReferenceRemap& remap) { remap.Remap(banner); }
