/*
 * Swings the area's alpha along a cosine while enabled, starting from full on each enable, and
 * requests the alarm once per game serial.
 */
#include "ui/warning_pulse.h"

#include <cmath>
#include <numbers>

#include "game/playing_controller.h"
#include "platform/scene/engine.h"
#include "ui/motion_preference.h"
#include "ui/sound_controller.h"

void WarningPulse::OnEnable() {
  elapsed_ = 0;
  reduced_ = MotionPreference::Reduced();
  if (area) area->color.a = 1;
  scene_detail::NoteVisualChange();
  const PlayingController* game = PlayingController::instance.get();
  // The remembered serial survives disabling, so a repeat showing in the same game stays silent.
  if (!game || alarmedInGame_ == game->gameSerial()) return;
  alarmedInGame_ = game->gameSerial();
  if (SoundController::instance) SoundController::instance->WarningSound();
}

void WarningPulse::Update() {
  if (!area) return;
  elapsed_ += Time::deltaTime();
  const float low = reduced_ ? reducedFaintest : faintest;
  // From full to the faintest and back, once a period.
  const float wave = 0.5f + 0.5f * std::cos(2 * std::numbers::pi_v<float> * elapsed_ / period);
  // With low 0.35, alpha is 1 at time 0 and 0.35 at 0.45 of a 0.9 second period.
  area->color.a = low + (1 - low) * wave;
  scene_detail::NoteVisualChange();
}

void WarningPulse::RemapReferences(ReferenceRemap& remap) { remap.Remap(area); }
