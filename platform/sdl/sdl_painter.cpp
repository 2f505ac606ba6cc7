/*
 * Turns a draw list into drawing calls and runs them, either all of them or only those that touch
 * changed regions. Resolve starts a new paint in the three caches, skips the items hidden under an
 * opaque full-screen one and appends the calls of the rest to next_, in list order. Paint executes
 * them over a cleared window; PaintChanges compares them with shown_, the calls of the last paint,
 * and repaints the regions that differ. Both end in Shown, which makes next_ the calls to compare
 * with next time.
 */
#include "platform/sdl/sdl_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/fill_geometry.h"
#include "platform/graphics/rich_text.h"
#include "platform/sdl/changed_regions.h"

namespace {

constexpr SDL_Color kBackground{24, 28, 40, 255};

Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

SDL_Color Bytes(const Color& color) { return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)}; }

// A font size rounded up to whole pixels, its sign dropped: 12.2 and -12.2 both give 13, and 0
// gives 1.
int Pixels(float size) { return std::max(1, static_cast<int>(std::ceil(std::fabs(size)))); }

// Edges rounded to the nearest pixel, so neighbouring boxes still meet; never thinner than a pixel.
SDL_Rect Snap(float x, float y, float width, float height) {
  // The size is the difference of the rounded edges, not the rounded size: x 10.4 and width 10.2
  // give 10 to 21, and a neighbour starting at 20.6 starts at 21 too.
  const int left = static_cast<int>(std::lround(x));
  const int top = static_cast<int>(std::lround(y));
  return {left, top, std::max(1, static_cast<int>(std::lround(x + width)) - left),
          std::max(1, static_cast<int>(std::lround(y + height)) - top)};
}

// A picture placed by its centre (a sprite) keeps one whole-pixel size wherever it stands, so that one
// raster copies at every position it slides through; its corner is rounded, not its edges.
SDL_Rect SnapCentred(float centreX, float centreY, float width, float height) {
  // A width of 9.6 is 10 at any position: centred at 20.3 the box starts at 15, at 20.6 it starts
  // at 16.
  const int w = std::max(1, static_cast<int>(std::lround(width)));
  const int h = std::max(1, static_cast<int>(std::lround(height)));
  return {static_cast<int>(std::lround(centreX - static_cast<float>(w) / 2)),
          static_cast<int>(std::lround(centreY - static_cast<float>(h) / 2)), w, h};
}

// Where a picture's raster goes in its box: a raster made for the box (within the pixel its shape rounds
// to) at its own size, centred, so it is copied; any other stretched over the box.
SDL_Rect Place(const SDL_Rect& box, const SdlArtCache::Picture& picture) {
  // A difference of one pixel halves to 0 in the integer division below, so such a raster keeps
  // the box's top left corner whether it is the larger or the smaller.
  if (!picture.exact || std::abs(picture.width - box.w) > 1 || std::abs(picture.height - box.h) > 1) return box;
  return {box.x + (box.w - picture.width) / 2, box.y + (box.h - picture.height) / 2, picture.width, picture.height};
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, std::filesystem::path artFolder, std::filesystem::path fontFile,
                       std::filesystem::path rasterCache)
    : renderer_(renderer),
      art_(renderer, std::move(artFolder), std::move(rasterCache)),
      gradients_(renderer),
      text_(renderer, std::move(fontFile)) {}

// Turns y up into y down with screenHeight_, which Resolve must have set for this frame: on a
// screen 800 high, a rectangle at y 100 and 50 high has its top at 650.
SDL_Rect SdlPainter::ToSdl(const UIRect& rect) const {
  return Snap(rect.x, static_cast<float>(screenHeight_) - rect.y - rect.height, rect.width, rect.height);
}

// Walks from the topmost item down and stops at the first that surely hides all below it. A result
// of 0 covers both cases, that the first item hides nothing or that no item covers the screen,
// since painting then starts at the beginning anyway.
std::size_t SdlPainter::FirstVisible(const std::vector<DrawItem>& items, int screenWidth) {
  for (std::size_t i = items.size(); i-- > 0;) {
    const DrawItem& item = items[i];
    const bool gradient = item.kind == DrawItem::Kind::Gradient;
    if (!gradient && item.kind != DrawItem::Kind::Image) continue;
    // Judged on the rounded byte, as the drawing calls are: an alpha of 0.999 becomes 255 and
    // counts as unfaded.
    if (Channel(item.color.a) < 255 || (gradient && Channel(item.bottomColor.a) < 255)) continue;
    if (item.imageType == UIImage::ImageType::Filled && item.fillAmount < 1) continue;
    const SDL_Rect box = ToSdl(item.rect);
    if (box.x > 0 || box.y > 0 || box.x + box.w < screenWidth || box.y + box.h < screenHeight_) continue;
    // An unfaded gradient or plain box is opaque; a picture is when none of its pixels lets anything show.
    if (gradient || item.art.empty() || art_.Opaque(item.art, box.w, box.h)) return i;
  }
  return 0;
}

void SdlPainter::Resolve(const std::vector<DrawItem>& items, const PixelFrame& frame) {
  // Comes first, because FirstVisible and the Add methods flip y with it.
  screenHeight_ = frame.height;
  // The caches start their new paint before anything is asked of them: they may free textures
  // here, which must not happen once next_ points at them.
  art_.BeginPaint();
  gradients_.BeginPaint();
  text_.BeginPaint();
  next_.clear();
  for (std::size_t i = FirstVisible(items, frame.width); i < items.size(); ++i) {
    const DrawItem& item = items[i];
    switch (item.kind) {
      case DrawItem::Kind::Sprite:
      case DrawItem::Kind::Particle: AddSprite(item); break;
      case DrawItem::Kind::Image: AddImage(item); break;
      case DrawItem::Kind::Gradient: AddGradient(item); break;
      case DrawItem::Kind::Text: AddText(item); break;
      case DrawItem::Kind::RichText: AddRichText(item); break;
    }
  }
}

void SdlPainter::Shown(const PixelFrame& frame) {
  // The calls in shown_ may point at textures that a cache has freed since, so they are compared
  // with new ones and never executed. The swap keeps the storage of both vectors; Resolve clears
  // the old calls left in next_.
  shown_.swap(next_);
  shownFrame_ = frame;
  painted_ = true;
}

void SdlPainter::Paint(const std::vector<DrawItem>& items, const PixelFrame& frame) {
  Resolve(items, frame);
  SDL_SetRenderDrawColor(renderer_, kBackground.r, kBackground.g, kBackground.b, kBackground.a);
  // Clearing ignores the viewport: the bars beside the frame get the background too.
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderClear(renderer_);
  const SDL_Rect viewport{frame.x, frame.y, frame.width, frame.height};
  // The calls are in the frame's own pixels: with frame.x at 100, a box at x 0 lands at 100 in the
  // window.
  SDL_RenderSetViewport(renderer_, &viewport);
  for (const PaintOp& op : next_) Execute(renderer_, op);
  Shown(frame);
}

bool SdlPainter::PaintChanges(const std::vector<DrawItem>& items, const PixelFrame& frame) {
  // Without an earlier paint, or with the frame moved or resized, the calls in shown_ do not
  // describe the pixels on the target.
  if (!painted_ || frame != shownFrame_) {
    Paint(items, frame);
    return true;
  }
  Resolve(items, frame);
  const std::vector<SDL_Rect> regions = ChangedRegions(shown_, next_, {0, 0, frame.width, frame.height});
  if (!regions.empty()) {
    const SDL_Rect viewport{frame.x, frame.y, frame.width, frame.height};
    SDL_RenderSetViewport(renderer_, &viewport);
    for (const SDL_Rect& region : regions) {
      SDL_RenderSetClipRect(renderer_, &region);
      // Each region is rebuilt from the background up: blended calls laid over the old pixels
      // would add to them, so a box at half alpha drawn twice would cover three quarters.
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, kBackground.r, kBackground.g, kBackground.b, kBackground.a);
      SDL_RenderFillRect(renderer_, &region);
      // The calls keep their list order, so overlaps inside the region come out as in a full
      // paint.
      for (const PaintOp& op : next_) {
        const SDL_Rect reach = Reach(op);
        if (SDL_HasIntersection(&reach, &region)) ExecuteIn(renderer_, op, region);
      }
    }
    // The clip stays set on the renderer, and would cut the next full paint down to the last
    // region.
    SDL_RenderSetClipRect(renderer_, nullptr);
  }
  Shown(frame);
  return !regions.empty();
}

void SdlPainter::AddFill(const SDL_Rect& box, const Color& color) {
  PaintOp& op = next_.emplace_back();
  op.kind = PaintOp::Kind::Fill;
  op.dest = box;
  op.color = Bytes(color);
  // An opaque box replaces what is under it: filled, not blended pixel by pixel to the same colour.
  op.blend = op.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

// Takes only the alpha from the item's colour. The box gets 0.6 of it, 153 for an unfaded item,
// and the cross all of it.
void SdlPainter::AddPlaceholder(const SDL_Rect& box, const Color& color) {
  AddFill(box, {1, 0, 1, 0.6f * color.a});
  PaintOp& cross = next_.emplace_back();
  cross.kind = PaintOp::Kind::Cross;
  cross.dest = box;
  cross.color = {40, 0, 40, Channel(color.a)};
}

// The reference points into next_, so it holds only until the next call is added. The source size
// starts as the whole texture's; a partly filled image narrows it afterwards.
PaintOp& SdlPainter::AddCopy(SDL_Texture* texture, std::uint64_t serial, const SDL_Rect& dest, const Color& tint,
                             bool replaces) {
  PaintOp& op = next_.emplace_back();
  op.texture = texture;
  op.textureSerial = serial;
  SDL_QueryTexture(texture, nullptr, nullptr, &op.sourceWidth, &op.sourceHeight);
  op.dest = dest;
  op.color = Bytes(tint);
  // Blending an opaque, unfaded picture gives its own pixels: copying them is the same picture, faster.
  op.blend = replaces && op.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  return op;
}

void SdlPainter::AddSprite(const DrawItem& item) {
  const bool particle = item.kind == DrawItem::Kind::Particle;
  // A sprite without a picture, or whose size is not known, counts as one world unit square, and
  // so does each particle.
  const Vec2 size = particle || item.art.empty() ? Vec2{1, 1} : art_.WorldSize(item.art).value_or(Vec2{1, 1});
  // The sign of the scale only says whether the picture is mirrored: 50 or -50 pixels per unit
  // make a picture two units wide 100 pixels wide.
  const float width = std::fabs(item.pixelsPerUnit.x) * size.x;
  const float height = std::fabs(item.pixelsPerUnit.y) * size.y;
  // Has to come before snapping, which would widen a vanishing sprite to a full pixel.
  if (width < 0.5f || height < 0.5f) return;
  const float centreY = static_cast<float>(screenHeight_) - item.centre.y;
  const SDL_Rect box = item.snapEdges ? Snap(item.centre.x - width / 2, centreY - height / 2, width, height)
                                      : SnapCentred(item.centre.x, centreY, width, height);
  const SdlArtCache::Picture picture = item.art.empty() ? SdlArtCache::Picture{} : art_.Get(item.art, box.w, box.h);
  if (!picture.texture) {
    // The placeholder marks a named picture that could not be had; a particle falls back to a
    // plain box even when it names one.
    if (particle || item.art.empty()) {
      AddFill(box, item.color);
    } else {
      AddPlaceholder(box, item.color);
    }
    return;
  }
  int flip = SDL_FLIP_NONE;
  if (item.pixelsPerUnit.x < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (item.pixelsPerUnit.y < 0) flip |= SDL_FLIP_VERTICAL;
  const bool upright = item.angle == 0 && flip == SDL_FLIP_NONE;
  // Replacing is for upright pictures only: the edges of a turned one can cut across pixels, where
  // what lies beneath must show through.
  PaintOp& op = AddCopy(picture.texture, picture.serial, Place(box, picture), item.color, picture.opaque && upright);
  if (upright) return;
  // The world turns counter-clockwise with y up; SDL turns clockwise with y down.
  op.angle = -item.angle;
  op.flip = static_cast<SDL_RendererFlip>(flip);
}

// A picture is drawn in one of three ways: whole, as the rectangle a linear fill leaves, or as a
// fan of triangles for a radial fill. Both kinds of fill are blended even when the picture is
// opaque.
void SdlPainter::AddImage(const DrawItem& item) {
  if (item.rect.width <= 0 || item.rect.height <= 0) return;
  const SDL_Rect cell = ToSdl(item.rect);
  const bool filled = item.imageType == UIImage::ImageType::Filled;
  if (item.art.empty()) {
    // An image without a picture is a plain coloured box (backdrops, bars).
    if (!filled || item.fillAmount >= 1) AddFill(cell, item.color);
    return;
  }
  const SdlArtCache::Picture picture = art_.Get(item.art, cell.w, cell.h);
  if (!picture.texture) {
    AddPlaceholder(cell, item.color);
    return;
  }
  const SDL_Rect shownBox = Place(cell, picture);
  if (!filled) {
    AddCopy(picture.texture, picture.serial, shownBox, item.color, picture.opaque);
    return;
  }
  const SDL_FRect box{static_cast<float>(shownBox.x), static_cast<float>(shownBox.y), static_cast<float>(shownBox.w),
                      static_cast<float>(shownBox.h)};
  if (item.fillMethod != UIImage::FillMethod::Radial360) {
    const fill_geometry::Fraction part = fill_geometry::Linear(item.fillMethod, item.fillAmount);
    if (part.width <= 0 || part.height <= 0) return;
    // The part is measured from the bottom up, the box from the top down. The lowest quarter (y 0,
    // height 0.25) of a box at y 100 and 200 high starts at 100 + 0.75 * 200 = 250 and is 50 high.
    const SDL_Rect shown = Snap(box.x + part.x * box.w, box.y + (1 - part.y - part.height) * box.h, part.width * box.w,
                                part.height * box.h);
    PaintOp& op = AddCopy(picture.texture, picture.serial, shown, item.color, false);
    op.wholeSource = false;
    // The same part in the texture's pixels, cut to whole ones: 0.25 of a width of 64 is 16. At
    // least one pixel is kept, so a thin sliver still has something to draw.
    op.source = {static_cast<int>(part.x * static_cast<float>(op.sourceWidth)),
                 static_cast<int>((1 - part.y - part.height) * static_cast<float>(op.sourceHeight)),
                 std::max(1, static_cast<int>(part.width * static_cast<float>(op.sourceWidth))),
                 std::max(1, static_cast<int>(part.height * static_cast<float>(op.sourceHeight)))};
    // Must follow the lines above, which scale by the size of the whole texture.
    op.sourceWidth = op.source.w;
    op.sourceHeight = op.source.h;
    return;
  }
  const std::vector<Vec2> fan = fill_geometry::RadialFan(item.fillAmount);
  // Fewer than three points make no triangle.
  if (fan.size() < 3) return;
  const SDL_Color tint = Bytes(item.color);
  // The tint goes into the vertices below, so the call itself stays white.
  PaintOp& op = AddCopy(picture.texture, picture.serial, shownBox, {1, 1, 1, 1}, false);
  op.kind = PaintOp::Kind::Fan;
  op.vertices.reserve(fan.size());
  for (const Vec2& point : fan) {
    // Points run from 0 to 1 with y up; the position and the texture coordinate both flip y, so
    // the picture stays upright.
    op.vertices.push_back({{box.x + point.x * box.w, box.y + (1 - point.y) * box.h}, tint, {point.x, 1 - point.y}});
  }
  // Each triangle shares point 0: five points give 0 1 2, 0 2 3 and 0 3 4.
  for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
    op.indices.insert(op.indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
  }
}

void SdlPainter::AddGradient(const DrawItem& item) {
  if (item.rect.width <= 0 || item.rect.height <= 0) return;
  const SDL_Rect box = ToSdl(item.rect);
  // One row for each pixel of the snapped box, so the texture is stretched sideways only.
  const SdlGradientCache::Gradient gradient = gradients_.Get(item.color, item.bottomColor, box.h);
  // Its rows carry the colours: drawn untinted.
  if (gradient.texture) AddCopy(gradient.texture, gradient.serial, box, {1, 1, 1, 1}, gradient.opaque);
}

void SdlPainter::AddText(const DrawItem& item) {
  const SDL_Rect box = ToSdl(item.rect);
  const SdlTextCache::Rendered text = text_.Get(item.text, Pixels(item.fontPixels), box.w);
  if (!text.texture) return;
  // Centred at its own size and never squeezed into the box: a text 120 wide in a box 100 wide
  // starts 10 pixels to its left.
  const SDL_Rect shown{box.x + (box.w - text.width) / 2, box.y + (box.h - text.height) / 2, text.width, text.height};
  AddCopy(text.texture, text.serial, shown, item.color, false);
}

// Works in two passes, because the line can be centred only once the widths of its pieces are
// known: the first fetches and measures each run, the second places them from left to right. The
// pieces stay side by side on one line, whatever their total width.
void SdlPainter::AddRichText(const DrawItem& item) {
  const SDL_Rect box = ToSdl(item.rect);
  const int fontPixels = Pixels(item.fontPixels);
  struct Piece {
    SdlArtCache::Picture picture;
    int width = 0;
    int height = 0;
    bool placeholder = false;
  };
  std::vector<Piece> pieces;
  int total = 0;
  for (const RichRun& run : ParseRichText(item.text)) {
    Piece piece;
    if (run.image) {
      // The item's art serves as a prefix here: art "icons" and run "coin" ask for "icons_coin".
      const std::string name = item.art.empty() ? run.text : item.art + "_" + run.text;
      piece.width = piece.height = fontPixels;
      piece.picture = art_.Get(name, fontPixels, fontPixels);
      // A missing picture still takes up its square, so the pieces after it stay in place.
      piece.placeholder = !piece.picture.texture;
    } else {
      const SdlTextCache::Rendered text = text_.Get(run.text, fontPixels, box.w);
      if (!text.texture) continue;
      // Text is drawn at the size it gives: the size it was rendered at, or a moving text's scaled one.
      piece = {{text.texture, text.width, text.height, true, false, text.serial}, text.width, text.height};
    }
    total += piece.width;
    pieces.push_back(piece);
  }
  // Pieces of 30 and 20 in a box 100 wide start 25 pixels in.
  int x = box.x + (box.w - total) / 2;
  for (const Piece& piece : pieces) {
    const SDL_Rect cell{x, box.y + (box.h - piece.height) / 2, piece.width, piece.height};
    if (piece.placeholder) {
      AddPlaceholder(cell, item.color);
    } else {
      AddCopy(piece.picture.texture, piece.picture.serial, Place(cell, piece.picture), item.color, false);
    }
    x += piece.width;
  }
}
