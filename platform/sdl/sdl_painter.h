#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/device/portrait_frame.h"
#include "platform/graphics/draw_list.h"
#include "platform/sdl/paint_op.h"
#include "platform/sdl/sdl_art_cache.h"
#include "platform/sdl/sdl_gradient_cache.h"
#include "platform/sdl/sdl_text_cache.h"

// Paints a draw list with an SDL renderer: pictures from the art cache, text through the font, and a
// visible placeholder (a magenta box with a cross) where a picture has no art. Everything lands on whole
// pixels, and a picture rasterised at its box's size is copied as it is, never scaled. Each item is first
// resolved into drawing calls (PaintOp), so a paint onto a target that keeps its pixels can draw only
// where its calls differ from the last paint's.
class SdlPainter {
 public:
  // An empty `rasterCache` keeps no rasterised pictures on disk.
  SdlPainter(SDL_Renderer* renderer, std::filesystem::path artFolder, std::filesystem::path fontFile,
             std::filesystem::path rasterCache = {});

  // Clears the whole window to the background and paints every item, later ones on top, inside the
  // frame (the items' screen). What an opaque picture covering the frame hides is not painted.
  void Paint(const std::vector<DrawItem>& items, const PixelFrame& frame);
  // As Paint, but only where the picture differs from the last paint's, whose pixels the target must still
  // hold (SDL's software renderer keeps them; a swapped back buffer does not). False when nothing differs:
  // nothing was painted. A first paint, or one in another frame, paints it all.
  bool PaintChanges(const std::vector<DrawItem>& items, const PixelFrame& frame);
  // The screen changed size: pictures are rasterised again at the new sizes.
  void ScreenResized() { art_.ClearTextures(); }
  // After every frame, painted or not: true when a paint now would show the screen better (a picture or
  // text that moved has come to rest).
  bool AfterFrame() {
    const bool textSettled = text_.AfterFrame();
    const bool artSettled = art_.AfterFrame();
    return textSettled || artSettled;
  }
  // Rasterised pictures and texts held now: what tests and profiles look at.
  std::size_t rastersHeld() const { return art_.textures(); }
  std::size_t textsHeld() const { return text_.textures(); }

 private:
  // The first item to paint: the topmost opaque picture that fills the screen, or the first.
  std::size_t FirstVisible(const std::vector<DrawItem>& items, int screenWidth);
  // The calls that paint the items into `next_`.
  void Resolve(const std::vector<DrawItem>& items, const PixelFrame& frame);
  void AddSprite(const DrawItem& item);
  void AddImage(const DrawItem& item);
  void AddGradient(const DrawItem& item);
  void AddText(const DrawItem& item);
  void AddRichText(const DrawItem& item);
  void AddFill(const SDL_Rect& box, const Color& color);
  void AddPlaceholder(const SDL_Rect& box, const Color& color);
  // A copy of all of the texture into `dest`, tinted; blended unless `replaces` (an opaque picture drawn
  // whole and unfaded replaces what is under it).
  PaintOp& AddCopy(SDL_Texture* texture, std::uint64_t serial, const SDL_Rect& dest, const Color& tint, bool replaces);
  // The last paint's calls become the shown ones.
  void Shown(const PixelFrame& frame);
  // The rectangle in the window's pixels (y down), its edges on whole pixels.
  SDL_Rect ToSdl(const UIRect& rect) const;

  SDL_Renderer* renderer_;
  SdlArtCache art_;
  SdlGradientCache gradients_;
  SdlTextCache text_;
  int screenHeight_ = 0;
  std::vector<PaintOp> next_;
  std::vector<PaintOp> shown_;
  PixelFrame shownFrame_;
  bool painted_ = false;
};
