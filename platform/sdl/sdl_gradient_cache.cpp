/*
 * Builds each vertical gradient once as a one-pixel-wide texture and hands it out again while
 * paints keep asking for it. Get looks it up by the two end colours as bytes and the row count,
 * and on a miss computes and uploads the rows. It stamps the entry with the current paint number,
 * by which BeginPaint drops entries, so BeginPaint must run before a paint's first Get.
 */
#include "platform/sdl/sdl_gradient_cache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sdl/texture_serial.h"

namespace {

std::uint32_t Byte(float value) { return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); }

}  // namespace

std::uint32_t SdlGradientCache::Argb(const Color& color) {
  return Byte(color.a) << 24 | Byte(color.r) << 16 | Byte(color.g) << 8 | Byte(color.b);
}

void SdlGradientCache::BeginPaint() {
  // Before the increment paint_ still numbers the last paint: at 5, entries stamped 5 stay and
  // those stamped 4 go.
  std::erase_if(textures_, [this](const auto& entry) { return entry.second.lastPaint < paint_; });
  ++paint_;
}

SdlGradientCache::Gradient SdlGradientCache::Get(const Color& top, const Color& bottom, int rows) {
  rows = std::max(1, rows);
  const Key key{Argb(top), Argb(bottom), rows};
  auto found = textures_.find(key);
  if (found == textures_.end()) {
    SdlTexture texture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, rows));
    if (!texture) return {};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
      // Sampled mid-row: 4 rows give 0.125, 0.375, 0.625 and 0.875, and a single row gives the
      // average of both colours.
      const float at = (static_cast<float>(row) + 0.5f) / static_cast<float>(rows);
      pixels[static_cast<std::size_t>(row)] = Argb({top.r + (bottom.r - top.r) * at, top.g + (bottom.g - top.g) * at,
                                                    top.b + (bottom.b - top.b) * at, top.a + (bottom.a - top.a) * at});
    }
    SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), static_cast<int>(sizeof(std::uint32_t)));
    const bool opaque =
        std::all_of(pixels.begin(), pixels.end(), [](std::uint32_t pixel) { return pixel >> 24 == 255; });
    SDL_SetTextureBlendMode(texture.get(), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
    found = textures_.emplace(key, Entry{std::move(texture), opaque, NextTextureSerial(), 0}).first;
  }
  found->second.lastPaint = paint_;
  return {found->second.texture.get(), found->second.opaque, found->second.serial};
}
