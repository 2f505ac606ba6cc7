#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "platform/sdl/sdl_handles.h"

// Text rasterised with one font file at whole pixel sizes, white (tinted when drawn), kept by text and
// size so an unchanged label costs nothing. Lines wrap at the width given and are centred. A text no paint
// has used for a while is freed: a score that counts up and a "+N" that pops through a dozen sizes leave
// a texture at every step.
class SdlTextCache {
 public:
  struct Rendered {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

  SdlTextCache(SDL_Renderer* renderer, std::filesystem::path fontFile);

  // How long a text no paint uses is kept (a label that blinks, a popup shown again soon).
  static constexpr std::int64_t kKeepFrames = 120;

  // A paint begins: the texts it asks for are what the screen shows now.
  void BeginPaint() { ++paint_; }
  // Nothing (a null texture) for empty text or without the font.
  Rendered Get(const std::string& text, int pixelSize, int wrapWidth);
  // After every frame: frees what no recent paint used.
  void AfterFrame();
  // Textures held now: what tests and profiles look at.
  std::size_t textures() const { return texts_.size(); }

 private:
  struct Entry {
    SdlTexture texture;
    int width = 0;
    int height = 0;
    std::int64_t lastPaint = 0;
    std::int64_t lastFrame = 0;
  };
  TTF_Font* Font(int pixelSize);

  SDL_Renderer* renderer_;
  std::filesystem::path fontFile_;
  bool fontMissingLogged_ = false;
  SdlFont font_;
  int fontSize_ = 0;
  std::map<std::pair<std::string, std::pair<int, int>>, Entry> texts_;
  std::int64_t paint_ = 0;
  std::int64_t frame_ = 0;
  std::int64_t lastSweep_ = 0;
};
