/*
 * Renders each text in white to a texture and keeps it under its text, pixel size and wrap width,
 * so the painter can tint it freely. A text whose size changes from paint to paint is instead
 * scaled from one larger texture, kept in moving_ under the text alone, until its size has held
 * for kSteadyFrames. Get chooses between the two and stamps what it returns with the clock's paint
 * and frame. BeginPaint frees what only the paint before could still point at, and AfterFrame
 * sweeps out unused entries and reports when a moved text is due for a sharp paint.
 */
#include "platform/sdl/sdl_text_cache.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/sdl/texture_serial.h"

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
      // Later calls try to open the file again, but the failure is logged once.
      fontMissingLogged_ = true;
      return nullptr;
    }
    TTF_SetFontWrappedAlign(font_.get(), TTF_WRAPPED_ALIGN_CENTER);
    fontSize_ = pixelSize;
  }
  if (pixelSize != fontSize_) {
    // On failure fontSize_ keeps its old value, so the next call for this size tries again.
    if (TTF_SetFontSize(font_.get(), pixelSize) != 0) return nullptr;
    fontSize_ = pixelSize;
  }
  return font_.get();
}

bool SdlTextCache::FitsOnALine(const std::string& text, int pixelSize, int wrap) {
  // The one-line renderer does not break at a newline, so such a text takes the wrapped one.
  if (text.find('\n') != std::string::npos) return false;
  TTF_Font* font = Font(pixelSize);
  int width = 0;
  return font && TTF_SizeUTF8(font, text.c_str(), &width, nullptr) == 0 && width <= wrap;
}

SdlTextCache::Entry SdlTextCache::Render(const std::string& text, int pixelSize, int wrap, bool oneLine) {
  TTF_Font* font = Font(pixelSize);
  if (!font) return {};
  const SDL_Color white{255, 255, 255, 255};
  SdlSurface surface(oneLine ? TTF_RenderUTF8_Blended(font, text.c_str(), white)
                             : TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrap)));
  if (!surface) return {};
  Entry entry{SdlTexture(SDL_CreateTextureFromSurface(renderer_, surface.get())), surface->w, surface->h, pixelSize};
  if (!entry.texture) return {};
  SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
  entry.serial = NextTextureSerial();
  return entry;
}

SdlTextCache::Rendered SdlTextCache::Touch(Entry& entry) {
  entry.lastPaint = clock_.paint();
  entry.lastFrame = clock_.frame();
  return {entry.texture.get(), entry.width, entry.height, entry.serial};
}

SdlTextCache::Rendered SdlTextCache::Get(const std::string& text, int pixelSize, int wrapWidth) {
  if (text.empty() || pixelSize <= 0) return {};
  // The wrap is never narrower than the font size, even for a box of no width.
  const int wrap = std::max(wrapWidth, pixelSize);
  Key key{text, pixelSize, wrap};
  if (auto found = texts_.find(key); found != texts_.end()) return Touch(found->second);
  // Checked before any record is made, so a missing font leaves no entries in motion_ or streaks_.
  if (!Font(pixelSize)) return {};

  Motion& motion = motion_[text];
  const bool changing = clock_.JustSeen(motion.lastPaint) && motion.lastSize != pixelSize;
  motion.lastPaint = clock_.paint();
  motion.lastSize = pixelSize;
  const std::int64_t steady = clock_.Continue(streaks_[key]);
  // Once a text has moved, motion.largest stays above 0, so it goes on being scaled after its size
  // stops changing, until the streak of this exact key is long enough. If Moving returns nothing,
  // the text is rendered at its size at once.
  if ((changing || motion.largest > 0) && steady < kSteadyFrames) {
    if (const Rendered moving = Moving(text, pixelSize, wrap, motion); moving.texture) return moving;
  }
  // The streak has done its work: from here on the key is found in texts_.
  streaks_.erase(key);
  // A text that fits on one line is rendered as wide as itself: wrapped, it would be as wide as the wrap.
  Entry entry = Render(text, pixelSize, wrap, FitsOnALine(text, pixelSize, wrap));
  if (!entry.texture) return {};
  return Touch(texts_.emplace(std::move(key), std::move(entry)).first->second);
}

SdlTextCache::Rendered SdlTextCache::Moving(const std::string& text, int pixelSize, int wrap, Motion& motion) {
  if (text.find('\n') != std::string::npos) return {};
  auto found = moving_.find(text);
  if (found == moving_.end() || found->second.pixelSize < pixelSize) {
    // Rendered larger than asked, so that a growing text does not need a new texture at each step.
    // The size kept in motion never shrinks.
    motion.largest = std::max(motion.largest, static_cast<int>(std::ceil(static_cast<float>(pixelSize) * kGrowthRoom)));
    Entry entry = Render(text, motion.largest, wrap, true);
    if (!entry.texture) return {};
    SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
    if (found == moving_.end()) {
      found = moving_.emplace(text, std::move(entry)).first;
    } else {
      // Calls resolved earlier in this paint may still point at the old texture, so it lives until
      // the next BeginPaint.
      replaced_.push_back(std::move(found->second.texture));
      found->second = std::move(entry);
    }
  }
  // A texture rendered at 60 and asked for at 45 is scaled by 0.75: 200 pixels wide becomes 150.
  const float scale = static_cast<float>(pixelSize) / static_cast<float>(found->second.pixelSize);
  const int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(found->second.width) * scale)));
  const int height = std::max(1, static_cast<int>(std::lround(static_cast<float>(found->second.height) * scale)));
  // At this size it would wrap: it is rendered as it is.
  if (width > wrap) return {};
  clock_.ScaledMoving();
  Rendered rendered = Touch(found->second);
  // Touch reports the texture's full size; the painter must draw it at the scaled one.
  rendered.width = width;
  rendered.height = height;
  return rendered;
}

void SdlTextCache::BeginPaint() {
  replaced_.clear();
  // Emptied only between paints, when no call about to be drawn points at these textures.
  if (texts_.size() >= kMostTexts) texts_.clear();
  clock_.BeginPaint();
}

bool SdlTextCache::AfterFrame() {
  if (clock_.NextFrame(kSweepFrames)) {
    const auto unused = [this](const Entry& entry) {
      return clock_.Unused(entry.lastPaint, entry.lastFrame, kKeepFrames);
    };
    std::erase_if(texts_, [&](const auto& entry) { return unused(entry.second); });
    std::erase_if(moving_, [&](const auto& entry) { return unused(entry.second); });
    std::erase_if(motion_, [this](const auto& entry) { return !clock_.JustSeen(entry.second.lastPaint); });
    std::erase_if(streaks_, [this](const auto& entry) { return !clock_.JustSeen(entry.second.lastPaint); });
  }
  return clock_.SettleDue(kSteadyFrames);
}
