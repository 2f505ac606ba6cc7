#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/math_types.h"
#include "platform/sdl/sdl_handles.h"

// The pictures, "<art folder>/<name>.svg", rasterised at the pixel size they are drawn at and kept by
// name and size. Sizes are rounded up to a step, so an image that grows in a tween is not rasterised
// again on every frame. A name without art reads as none and is logged once.
class SdlArtCache {
 public:
  SdlArtCache(SDL_Renderer* renderer, std::filesystem::path folder);

  // The picture rasterised to fit that size rounded up, keeping its shape (drawing stretches it to the
  // rectangle), or null when there is no art of that name.
  SDL_Texture* Get(const std::string& name, int width, int height);
  // Whether the picture at that size (as Get gives it) covers its whole box with no transparency.
  bool Opaque(const std::string& name, int width, int height);
  // The picture's size in world units (its view box at 100 units per world unit); none without art.
  std::optional<Vec2> WorldSize(const std::string& name);
  // Forgets every rasterised picture (the screen changed size: the sizes drawn at change too).
  void ClearTextures();

  static int RoundedSize(int pixels);

 private:
  struct Source {
    std::string svg;
    Vec2 viewBox;
  };
  const Source* Load(const std::string& name);

  SDL_Renderer* renderer_;
  std::filesystem::path folder_;
  std::map<std::string, std::optional<Source>, std::less<>> sources_;
  struct Raster {
    SdlTexture texture;
    bool opaque = false;
  };
  Raster* Find(const std::string& name, int width, int height);

  std::map<std::pair<std::string, std::pair<int, int>>, Raster> textures_;
};
