#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "platform/sdl/sdl_handles.h"

// Text rasterised with one font file at whole pixel sizes, white (tinted when drawn), kept by text and
// size so an unchanged label costs nothing. Lines wrap at the width given and are centred.
class SdlTextCache {
 public:
  struct Rendered {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

  SdlTextCache(SDL_Renderer* renderer, std::filesystem::path fontFile);

  // Nothing (a null texture) for empty text or without the font.
  Rendered Get(const std::string& text, int pixelSize, int wrapWidth);

 private:
  struct Entry {
    SdlTexture texture;
    int width = 0;
    int height = 0;
  };
  TTF_Font* Font(int pixelSize);

  SDL_Renderer* renderer_;
  std::filesystem::path fontFile_;
  bool fontMissingLogged_ = false;
  SdlFont font_;
  int fontSize_ = 0;
  std::map<std::pair<std::string, std::pair<int, int>>, Entry> texts_;
};
