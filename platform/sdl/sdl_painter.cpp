#include "platform/sdl/sdl_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/fill_geometry.h"
#include "platform/graphics/rich_text.h"

namespace {

constexpr SDL_Color kBackground{24, 28, 40, 255};

Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

int Pixels(float size) { return std::max(1, static_cast<int>(std::ceil(std::fabs(size)))); }

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, std::filesystem::path artFolder, std::filesystem::path fontFile)
    : renderer_(renderer), art_(renderer, std::move(artFolder)), text_(renderer, std::move(fontFile)) {}

SDL_FRect SdlPainter::ToSdl(const UIRect& rect) const {
  return {rect.x, static_cast<float>(screenHeight_) - rect.y - rect.height, rect.width, rect.height};
}

void SdlPainter::Tint(SDL_Texture* texture, const Color& color) {
  SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
  SDL_SetTextureAlphaMod(texture, Channel(color.a));
}

std::size_t SdlPainter::FirstVisible(const std::vector<DrawItem>& items, int screenWidth) {
  for (std::size_t i = items.size(); i-- > 0;) {
    const DrawItem& item = items[i];
    if (item.kind != DrawItem::Kind::Image || item.art.empty() || item.color.a < 1 ||
        (item.imageType == UIImage::ImageType::Filled && item.fillAmount < 1)) {
      continue;
    }
    const SDL_FRect box = ToSdl(item.rect);
    if (box.x > 0 || box.y > 0 || box.x + box.w < static_cast<float>(screenWidth) ||
        box.y + box.h < static_cast<float>(screenHeight_)) {
      continue;
    }
    if (art_.Opaque(item.art, Pixels(box.w), Pixels(box.h))) return i;
  }
  return 0;
}

void SdlPainter::Paint(const std::vector<DrawItem>& items, const PixelFrame& frame) {
  screenHeight_ = frame.height;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, kBackground.r, kBackground.g, kBackground.b, kBackground.a);
  // Clearing ignores the viewport: the bars beside the frame get the background too.
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_RenderClear(renderer_);
  const SDL_Rect viewport{frame.x, frame.y, frame.width, frame.height};
  SDL_RenderSetViewport(renderer_, &viewport);
  for (std::size_t i = FirstVisible(items, frame.width); i < items.size(); ++i) {
    const DrawItem& item = items[i];
    switch (item.kind) {
      case DrawItem::Kind::Sprite:
      case DrawItem::Kind::Particle: PaintSprite(item); break;
      case DrawItem::Kind::Image: PaintImage(item); break;
      case DrawItem::Kind::Text: PaintText(item); break;
      case DrawItem::Kind::RichText: PaintRichText(item); break;
    }
  }
}

void SdlPainter::PaintPlaceholder(const SDL_FRect& box, const Color& color) {
  SDL_SetRenderDrawColor(renderer_, 255, 0, 255, Channel(0.6f * color.a));
  SDL_RenderFillRectF(renderer_, &box);
  SDL_SetRenderDrawColor(renderer_, 40, 0, 40, Channel(color.a));
  SDL_RenderDrawRectF(renderer_, &box);
  SDL_RenderDrawLineF(renderer_, box.x, box.y, box.x + box.w, box.y + box.h);
  SDL_RenderDrawLineF(renderer_, box.x + box.w, box.y, box.x, box.y + box.h);
}

void SdlPainter::PaintSprite(const DrawItem& item) {
  const bool particle = item.kind == DrawItem::Kind::Particle;
  const Vec2 size = particle || item.art.empty() ? Vec2{1, 1} : art_.WorldSize(item.art).value_or(Vec2{1, 1});
  const float width = std::fabs(item.pixelsPerUnit.x) * size.x;
  const float height = std::fabs(item.pixelsPerUnit.y) * size.y;
  if (width < 0.5f || height < 0.5f) return;
  const SDL_FRect box{item.centre.x - width / 2, static_cast<float>(screenHeight_) - item.centre.y - height / 2, width,
                      height};
  SDL_Texture* texture = item.art.empty() ? nullptr : art_.Get(item.art, Pixels(width), Pixels(height));
  if (!texture) {
    if (particle || item.art.empty()) {
      SDL_SetRenderDrawColor(renderer_, Channel(item.color.r), Channel(item.color.g), Channel(item.color.b),
                             Channel(item.color.a));
      SDL_RenderFillRectF(renderer_, &box);
    } else {
      PaintPlaceholder(box, item.color);
    }
    return;
  }
  Tint(texture, item.color);
  int flip = SDL_FLIP_NONE;
  if (item.pixelsPerUnit.x < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (item.pixelsPerUnit.y < 0) flip |= SDL_FLIP_VERTICAL;
  // The world turns counter-clockwise with y up; SDL turns clockwise with y down.
  SDL_RenderCopyExF(renderer_, texture, nullptr, &box, -item.angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlPainter::PaintImage(const DrawItem& item) {
  if (item.rect.width <= 0 || item.rect.height <= 0) return;
  const SDL_FRect box = ToSdl(item.rect);
  if (item.art.empty()) {
    // An image without a picture is a plain coloured box (backdrops, bars).
    SDL_SetRenderDrawColor(renderer_, Channel(item.color.r), Channel(item.color.g), Channel(item.color.b),
                           Channel(item.color.a));
    if (item.imageType != UIImage::ImageType::Filled || item.fillAmount >= 1) SDL_RenderFillRectF(renderer_, &box);
    return;
  }
  SDL_Texture* texture = art_.Get(item.art, Pixels(box.w), Pixels(box.h));
  if (!texture) {
    PaintPlaceholder(box, item.color);
    return;
  }
  Tint(texture, item.color);
  if (item.imageType != UIImage::ImageType::Filled) {
    SDL_RenderCopyF(renderer_, texture, nullptr, &box);
    return;
  }
  if (item.fillMethod != UIImage::FillMethod::Radial360) {
    const fill_geometry::Fraction part = fill_geometry::Linear(item.fillMethod, item.fillAmount);
    if (part.width <= 0 || part.height <= 0) return;
    int textureWidth = 0;
    int textureHeight = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
    const SDL_Rect source{static_cast<int>(part.x * static_cast<float>(textureWidth)),
                          static_cast<int>((1 - part.y - part.height) * static_cast<float>(textureHeight)),
                          std::max(1, static_cast<int>(part.width * static_cast<float>(textureWidth))),
                          std::max(1, static_cast<int>(part.height * static_cast<float>(textureHeight)))};
    const SDL_FRect shown{box.x + part.x * box.w, box.y + (1 - part.y - part.height) * box.h, part.width * box.w,
                          part.height * box.h};
    SDL_RenderCopyF(renderer_, texture, &source, &shown);
    return;
  }
  const std::vector<Vec2> fan = fill_geometry::RadialFan(item.fillAmount);
  if (fan.size() < 3) return;
  const SDL_Color tint{Channel(item.color.r), Channel(item.color.g), Channel(item.color.b), Channel(item.color.a)};
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(fan.size());
  for (const Vec2& point : fan) {
    vertices.push_back({{box.x + point.x * box.w, box.y + (1 - point.y) * box.h}, tint, {point.x, 1 - point.y}});
  }
  std::vector<int> indices;
  for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
    indices.insert(indices.end(), {0, static_cast<int>(i), static_cast<int>(i + 1)});
  }
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
}

void SdlPainter::PaintText(const DrawItem& item) {
  const SDL_FRect box = ToSdl(item.rect);
  const SdlTextCache::Rendered text = text_.Get(item.text, Pixels(item.fontPixels), Pixels(box.w));
  if (!text.texture) return;
  Tint(text.texture, item.color);
  const SDL_FRect shown{box.x + (box.w - static_cast<float>(text.width)) / 2,
                        box.y + (box.h - static_cast<float>(text.height)) / 2, static_cast<float>(text.width),
                        static_cast<float>(text.height)};
  SDL_RenderCopyF(renderer_, text.texture, nullptr, &shown);
}

void SdlPainter::PaintRichText(const DrawItem& item) {
  const SDL_FRect box = ToSdl(item.rect);
  const int fontPixels = Pixels(item.fontPixels);
  struct Piece {
    SDL_Texture* texture = nullptr;
    float width = 0;
    float height = 0;
    bool tinted = true;
    bool placeholder = false;
  };
  std::vector<Piece> pieces;
  float total = 0;
  for (const RichRun& run : ParseRichText(item.text)) {
    Piece piece;
    if (run.image) {
      const std::string name = item.art.empty() ? run.text : item.art + "_" + run.text;
      piece.width = piece.height = static_cast<float>(fontPixels);
      piece.texture = art_.Get(name, fontPixels, fontPixels);
      piece.placeholder = !piece.texture;
    } else {
      const SdlTextCache::Rendered text = text_.Get(run.text, fontPixels, Pixels(box.w));
      if (!text.texture) continue;
      piece = {text.texture, static_cast<float>(text.width), static_cast<float>(text.height)};
    }
    total += piece.width;
    pieces.push_back(piece);
  }
  float x = box.x + (box.w - total) / 2;
  for (const Piece& piece : pieces) {
    const SDL_FRect shown{x, box.y + (box.h - piece.height) / 2, piece.width, piece.height};
    if (piece.placeholder) {
      PaintPlaceholder(shown, item.color);
    } else {
      Tint(piece.texture, item.color);
      SDL_RenderCopyF(renderer_, piece.texture, nullptr, &shown);
    }
    x += piece.width;
  }
}
