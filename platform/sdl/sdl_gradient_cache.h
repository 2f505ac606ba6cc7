#pragma once

#include <cstdint>
#include <map>
#include <tuple>

#include "platform/core/math_types.h"
#include "platform/sdl/sdl_handles.h"

// Vertical gradients as textures one pixel wide, a row per pixel of the box they fill: stretched across
// the box they cost a few kilobytes where a picture of the box would cost megabytes. A texture no paint
// used is freed at the next paint.
class SdlGradientCache {
 public:
  struct Gradient {
    SDL_Texture* texture = nullptr;
    // Every row fully opaque: drawing it may replace what is under it.
    bool opaque = false;
    // The texture's own (NextTextureSerial).
    std::uint64_t serial = 0;
  };

  explicit SdlGradientCache(SDL_Renderer* renderer) : renderer_(renderer) {}

  void BeginPaint();
  // From `top` at the first row to `bottom` at the last, each row the colour at its middle; none when SDL
  // cannot make the texture.
  Gradient Get(const Color& top, const Color& bottom, int rows);
  std::size_t textures() const { return textures_.size(); }

  // A colour's channels as bytes, what the texture holds.
  static std::uint32_t Argb(const Color& color);

 private:
  struct Entry {
    SdlTexture texture;
    bool opaque = false;
    std::uint64_t serial = 0;
    std::int64_t lastPaint = 0;
  };
  using Key = std::tuple<std::uint32_t, std::uint32_t, int>;

  SDL_Renderer* renderer_;
  std::map<Key, Entry> textures_;
  std::int64_t paint_ = 0;
};
