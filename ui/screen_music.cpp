#include "ui/screen_music.h"

void ScreenMusic::Update() {
  if (!music || !menu) return;
  const ClipId& wanted = menu.activeInHierarchy() ? menuMusic : gameMusic;
  if (music->clip == wanted) return;
  music->clip = wanted;
  music->Play();
}

void ScreenMusic::RemapReferences(ReferenceRemap& remap) {
  remap.Remap(music);
  remap.Remap(menu);
}
