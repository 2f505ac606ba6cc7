/*
 * Swaps the channel's clip as the menu shows or hides; a clip already set is left playing, so
 * Start and OnEnable can both ask for it.
 */
#include "ui/screen_music.h"

void ScreenMusic::Start() { Play(menuMusic); }

void ScreenMusic::OnEnable() { Play(menuMusic); }

void ScreenMusic::OnDisable() { Play(gameMusic); }

void ScreenMusic::Play(const ClipId& clip) {
  if (!music || !clip || music->clip == clip) return;
  music->clip = clip;
  music->Play();
}

void ScreenMusic::RemapReferences(ReferenceRemap& remap) { remap.Remap(music); }
