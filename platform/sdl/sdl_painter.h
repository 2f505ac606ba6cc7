#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/device/portrait_frame.h"
#include "platform/graphics/draw_list.h"
#include "platform/sdl/sdl_art_cache.h"
#include "platform/sdl/sdl_text_cache.h"

// Paints a draw list with an SDL renderer: pictures from the art cache, text through the font, and a
// visible placeholder (a magenta box with a cross) where a picture has no art.
class SdlPainter {
 public:
  SdlPainter(SDL_Renderer* renderer, std::filesystem::path artFolder, std::filesystem::path fontFile);

  // Clears the whole window to the background and paints every item, later ones on top, inside the
  // frame (the items' screen). What an opaque picture covering the frame hides is not painted.
  void Paint(const std::vector<DrawItem>& items, const PixelFrame& frame);
  // The screen changed size: pictures are rasterised again at the new sizes.
  void ScreenResized() { art_.ClearTextures(); }

 private:
  // The first item to paint: the topmost opaque picture that fills the screen, or the first.
  std::size_t FirstVisible(const std::vector<DrawItem>& items, int screenWidth);
  void PaintSprite(const DrawItem& item);
  void PaintImage(const DrawItem& item);
  void PaintText(const DrawItem& item);
  void PaintRichText(const DrawItem& item);
  void PaintPlaceholder(const SDL_FRect& box, const Color& color);
  SDL_FRect ToSdl(const UIRect& rect) const;
  static void Tint(SDL_Texture* texture, const Color& color);

  SDL_Renderer* renderer_;
  SdlArtCache art_;
  SdlTextCache text_;
  int screenHeight_ = 0;
};
