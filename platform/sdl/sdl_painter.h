#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/device/portrait_frame.h"
#include "platform/graphics/draw_list.h"
#include "platform/sdl/sdl_art_cache.h"
#include "platform/sdl/sdl_gradient_cache.h"
#include "platform/sdl/sdl_text_cache.h"

// Paints a draw list with an SDL renderer: pictures from the art cache, text through the font, and a
// visible placeholder (a magenta box with a cross) where a picture has no art. Everything lands on whole
// pixels, and a picture rasterised at its box's size is copied as it is, never scaled.
class SdlPainter {
 public:
  // An empty `rasterCache` keeps no rasterised pictures on disk.
  SdlPainter(SDL_Renderer* renderer, std::filesystem::path artFolder, std::filesystem::path fontFile,
             std::filesystem::path rasterCache = {});

  // Clears the whole window to the background and paints every item, later ones on top, inside the
  // frame (the items' screen). What an opaque picture covering the frame hides is not painted.
  void Paint(const std::vector<DrawItem>& items, const PixelFrame& frame);
  // The screen changed size: pictures are rasterised again at the new sizes.
  void ScreenResized() { art_.ClearTextures(); }
  // After every frame, painted or not: true when a paint now would show the screen better (a picture
  // that moved has come to rest).
  bool AfterFrame() {
    text_.AfterFrame();
    return art_.AfterFrame();
  }
  // Rasterised pictures and texts held now: what tests and profiles look at.
  std::size_t rastersHeld() const { return art_.textures(); }
  std::size_t textsHeld() const { return text_.textures(); }

 private:
  // The first item to paint: the topmost opaque picture that fills the screen, or the first.
  std::size_t FirstVisible(const std::vector<DrawItem>& items, int screenWidth);
  void PaintSprite(const DrawItem& item);
  void PaintImage(const DrawItem& item);
  void PaintGradient(const DrawItem& item);
  void PaintText(const DrawItem& item);
  void PaintRichText(const DrawItem& item);
  void PaintPlaceholder(const SDL_Rect& box, const Color& color);
  // The rectangle in the window's pixels (y down), its edges on whole pixels.
  SDL_Rect ToSdl(const UIRect& rect) const;
  // `opaqueCopiedWhole`: the picture covers its box and is drawn unturned, whole.
  static void Tint(SDL_Texture* texture, const Color& color, bool opaqueCopiedWhole);

  SDL_Renderer* renderer_;
  SdlArtCache art_;
  SdlGradientCache gradients_;
  SdlTextCache text_;
  int screenHeight_ = 0;
};
