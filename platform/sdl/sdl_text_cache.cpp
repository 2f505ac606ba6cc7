#include "platform/sdl/sdl_text_cache.h"

#include <algorithm>

#include "platform/core/log.h"

namespace {

// Labels change (the score, countdowns); past this many the cache starts over.
constexpr std::size_t kMostTexts = 256;
// Frames between sweeps for unused texts.
constexpr std::int64_t kSweepFrames = 30;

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
  if (found != texts_.end()) {
    found->second.lastPaint = paint_;
    found->second.lastFrame = frame_;
    return {found->second.texture.get(), found->second.width, found->second.height};
  }
  TTF_Font* font = Font(pixelSize);
  if (!font) return {};
  if (texts_.size() >= kMostTexts) texts_.clear();
  // A text that fits on one line is rendered as wide as itself: wrapped, it would be as wide as the wrap,
  // and a "+N" popping over the board would be a texture five times its size at every step of its pop.
  const SDL_Color white{255, 255, 255, 255};
  int lineWidth = 0;
  const bool oneLine = text.find('\n') == std::string::npos &&
                       TTF_SizeUTF8(font, text.c_str(), &lineWidth, nullptr) == 0 && lineWidth <= wrap;
  SdlSurface surface(oneLine ? TTF_RenderUTF8_Blended(font, text.c_str(), white)
                             : TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrap)));
  if (!surface) return {};
  Entry entry{SdlTexture(SDL_CreateTextureFromSurface(renderer_, surface.get())), surface->w, surface->h, paint_,
              frame_};
  if (!entry.texture) return {};
  SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
  Rendered rendered{entry.texture.get(), entry.width, entry.height};
  texts_.emplace(std::move(key), std::move(entry));
  return rendered;
}

void SdlTextCache::AfterFrame() {
  ++frame_;
  if (frame_ - lastSweep_ < kSweepFrames) return;
  lastSweep_ = frame_;
  std::erase_if(texts_, [this](const auto& entry) {
    return entry.second.lastPaint < paint_ && frame_ - entry.second.lastFrame >= kKeepFrames;
  });
}
