/*
 * Sets the ribbon's visibility on every enable, so one left active by an earlier game is hidden
 * again when no best was beaten.
 */
#include "ui/game_over_celebration.h"

#include "game/playing_controller.h"
#include "ui/sound_controller.h"

void GameOverCelebration::OnEnable() {
  const bool crowned = PlayingController::instance && PlayingController::instance->NewBestThisGame();
  if (!ribbon) return;
  ribbon->gameObject().SetActive(crowned);
  if (!crowned) return;
  ribbon->Play();
  if (SoundController::instance) SoundController::instance->BestFanfareSound();
}

void GameOverCelebration::RemapReferences(ReferenceRemap& remap) { remap.Remap(ribbon); }
