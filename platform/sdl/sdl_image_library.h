#pragma once

#include <SDL.h>

// SDL_image, loaded the first time a picture must be rasterised or saved: a start whose pictures all come
// from the raster cache never maps it, nor the dozen image libraries it brings. In the browser it is
// linked in. Each call fails as SDL calls do (null or -1, SDL_GetError saying why) when the library cannot
// be loaded.
namespace SdlImageLibrary {

SDL_Surface* LoadSizedSvg(SDL_RWops* source, int width, int height);
int SavePng(SDL_Surface* surface, const char* file);

}  // namespace SdlImageLibrary
