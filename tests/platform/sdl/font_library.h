#pragma once

#include <SDL_ttf.h>

// The font library started for a test that draws text, as the window starts it.
struct FontLibrary {
  FontLibrary() { TTF_Init(); }
  ~FontLibrary() { TTF_Quit(); }
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;
};
