#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sdl/paint_clock.h"
#include "platform/sdl/sdl_handles.h"

// Text rasterised with one font file at whole pixel sizes, white (tinted when drawn), kept by text and
// size so an unchanged label costs nothing. Lines wrap at the width given and are centred. A one-line text
// whose size changes from paint to paint (a "+N" that pops) is rendered once at the largest size it
// reaches, with room to grow, and scaled while it moves; once it rests at one size for a moment it is
// rendered at that size. A text no paint has used for a while is freed: a score that counts up leaves a
// texture at every step.
class SdlTextCache {
 public:
  struct Rendered {
    SDL_Texture* texture = nullptr;
    // The size to draw it at: the texture's own, or smaller for a moving text's larger raster.
    int width = 0;
    int height = 0;
    // The texture's own (NextTextureSerial).
    std::uint64_t serial = 0;
  };

  SdlTextCache(SDL_Renderer* renderer, std::filesystem::path fontFile);

  // How long a size must stay the same before it is rendered at it, and how long a text no paint uses is
  // kept (a label that blinks, a popup shown again soon).
  static constexpr std::int64_t kSteadyFrames = 12;
  static constexpr std::int64_t kKeepFrames = 120;
  // A moving text's raster has this much room beyond the size that asked for it.
  static constexpr float kGrowthRoom = 1.5f;

  // A paint begins: the texts it asks for are what the screen shows now.
  void BeginPaint();
  // Nothing (a null texture) for empty text or without the font.
  Rendered Get(const std::string& text, int pixelSize, int wrapWidth);
  // After every frame: frees what no recent paint used; true when the last paint scaled a moving text
  // that has rested since, so a paint now would draw it exactly.
  bool AfterFrame();
  // Textures held now: what tests and profiles look at.
  std::size_t textures() const { return texts_.size() + moving_.size(); }

 private:
  struct Entry {
    SdlTexture texture;
    int width = 0;
    int height = 0;
    // The size it was rendered at.
    int pixelSize = 0;
    std::uint64_t serial = 0;
    std::int64_t lastPaint = 0;
    std::int64_t lastFrame = 0;
  };
  // How a text's size moved across paints.
  struct Motion {
    std::int64_t lastPaint = PaintClock::kNever;
    int lastSize = 0;
    // The size of its raster while moving; none for a text that never moved.
    int largest = 0;
  };
  using Key = std::tuple<std::string, int, int>;

  TTF_Font* Font(int pixelSize);
  // Renders the text at that size (wrapped at `wrap` unless `oneLine`); an empty entry when it cannot.
  Entry Render(const std::string& text, int pixelSize, int wrap, bool oneLine);
  // Whether the text fits on one line of `wrap` pixels at that size.
  bool FitsOnALine(const std::string& text, int pixelSize, int wrap);
  // A moving text at `pixelSize`, scaled from its larger raster; nothing when there is none to scale.
  Rendered Moving(const std::string& text, int pixelSize, int wrap, Motion& motion);
  Rendered Touch(Entry& entry);

  SDL_Renderer* renderer_;
  std::filesystem::path fontFile_;
  bool fontMissingLogged_ = false;
  SdlFont font_;
  int fontSize_ = 0;
  std::map<Key, Entry> texts_;
  std::map<std::string, Entry, std::less<>> moving_;
  std::map<std::string, Motion, std::less<>> motion_;
  std::map<Key, PaintClock::Streak> streaks_;
  // Rasters given out in this paint and replaced since: kept until the next paint begins, as the paint
  // draws them only after asking for every text.
  std::vector<SdlTexture> replaced_;
  PaintClock clock_;
};
