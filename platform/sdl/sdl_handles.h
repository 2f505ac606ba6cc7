/*
 * Pairs SDL object types with the calls that free them, for use as unique_ptr deleters.
 */
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

// Owning handles for SDL objects, so every texture, surface and font is released exactly once.
struct SdlTextureDeleter {
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
struct SdlSurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
struct SdlFontDeleter {
  // Fonts must be closed before TTF_Quit runs.
  void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
struct SdlRendererDeleter {
  // Destroying a renderer also frees its textures, so each SdlTexture made with it must be gone
  // first.
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct SdlWindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

using SdlTexture = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;
using SdlSurface = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;
using SdlFont = std::unique_ptr<TTF_Font, SdlFontDeleter>;
using SdlRendererHandle = std::unique_ptr<SDL_Renderer, SdlRendererDeleter>;
using SdlWindowHandle = std::unique_ptr<SDL_Window, SdlWindowDeleter>;
