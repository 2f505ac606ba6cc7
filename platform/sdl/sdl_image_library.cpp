/*
 * Forwards SVG rasterising and PNG saving to SDL_image, called directly under Emscripten and
 * through looked-up pointers elsewhere. There the first call of either function opens the library
 * and finds both entry points, which a function-local static keeps for later calls. A pointer that
 * was not found turns into the failure value of the call.
 */
#include "platform/sdl/sdl_image_library.h"

#include <SDL_image.h>

#ifndef __EMSCRIPTEN__
namespace {

// The library's run-time name, as the package installs it.
constexpr char kLibrary[] = "libSDL2_image-2.0.so.0";

struct Functions {
  decltype(&IMG_LoadSizedSVG_RW) loadSizedSvg = nullptr;
  decltype(&IMG_SavePNG) savePng = nullptr;
};

// Loaded once and kept for the program's life: its pictures may outlive any one caller.
const Functions& Loaded() {
  static const Functions functions = [] {
    Functions found;
    void* library = SDL_LoadObject(kLibrary);
    if (!library) return found;
    found.loadSizedSvg =
        reinterpret_cast<decltype(&IMG_LoadSizedSVG_RW)>(SDL_LoadFunction(library, "IMG_LoadSizedSVG_RW"));
    found.savePng = reinterpret_cast<decltype(&IMG_SavePNG)>(SDL_LoadFunction(library, "IMG_SavePNG"));
    return found;
  }();
  // Set on each call, not in the initialiser, which runs once: other SDL calls may have replaced
  // the message since.
  if (!functions.loadSizedSvg || !functions.savePng) SDL_SetError("%s could not be loaded", kLibrary);
  return functions;
}

}  // namespace
#endif

namespace SdlImageLibrary {

// The source is not closed here, whether or not the picture loads: that stays with the caller.
SDL_Surface* LoadSizedSvg(SDL_RWops* source, int width, int height) {
#ifdef __EMSCRIPTEN__
  return IMG_LoadSizedSVG_RW(source, width, height);
#else
  const Functions& functions = Loaded();
  return functions.loadSizedSvg ? functions.loadSizedSvg(source, width, height) : nullptr;
#endif
}

int SavePng(SDL_Surface* surface, const char* file) {
#ifdef __EMSCRIPTEN__
  return IMG_SavePNG(surface, file);
#else
  const Functions& functions = Loaded();
  return functions.savePng ? functions.savePng(surface, file) : -1;
#endif
}

}  // namespace SdlImageLibrary
