#include "platform/sdl/sdl_text_cache.h"

#include <algorithm>

#include "platform/core/log.h"

namespace {

// Labels change (the score, countdowns); past this many the cache starts over.
constexpr std::size_t kMostTexts = 256;

}  // namespace

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, std::filesystem::path fontFile)
    : renderer_(renderer), fontFile_(std::move(fontFile)) {}

// One face, resized as the text asks: each face opened reads and parses the font file again and keeps its
// own tables and glyphs, for every size a label pops through.
TTF_Font* SdlTextCache::Font(int pixelSize) {
  if (!font_) {
    font_.reset(TTF_OpenFont(fontFile_.c_str(), pixelSize));
    if (!font_) {
      if (!fontMissingLogged_) Log::Error("the font " + fontFile_.string() + " could not be opened: " + TTF_GetError());
      fontMissingLogged_ = true;
      return nullptr;
    }
    TTF_SetFontWrappedAlign(font_.get(), TTF_WRAPPED_ALIGN_CENTER);
    fontSize_ = pixelSize;
  }
  if (pixelSize != fontSize_) {
    if (TTF_SetFontSize(font_.get(), pixelSize) != 0) return nullptr;
    fontSize_ = pixelSize;
  }
  return font_.get();
}

SdlTextCache::Rendered SdlTextCache::Get(const std::string& text, int pixelSize, int wrapWidth) {
  if (text.empty() || pixelSize <= 0) return {};
  const int wrap = std::max(wrapWidth, pixelSize);
  auto key = std::make_pair(text, std::make_pair(pixelSize, wrap));
  auto found = texts_.find(key);
  if (found != texts_.end()) return {found->second.texture.get(), found->second.width, found->second.height};
  TTF_Font* font = Font(pixelSize);
  if (!font) return {};
  if (texts_.size() >= kMostTexts) texts_.clear();
  SdlSurface surface(
      TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrap)));
  if (!surface) return {};
  Entry entry{SdlTexture(SDL_CreateTextureFromSurface(renderer_, surface.get())), surface->w, surface->h};
  if (!entry.texture) return {};
  SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
  Rendered rendered{entry.texture.get(), entry.width, entry.height};
  texts_.emplace(std::move(key), std::move(entry));
  return rendered;
}
