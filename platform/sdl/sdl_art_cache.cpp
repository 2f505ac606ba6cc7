#include "platform/sdl/sdl_art_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/core/log.h"

namespace {

constexpr int kSizeStep = 8;
constexpr int kLargestSize = 4096;
// Enough for every picture on screen at a couple of sizes; past it the cache starts over.
constexpr std::size_t kMostTextures = 600;
constexpr float kSvgUnitsPerWorldUnit = 100;

// The width and height of the picture's view box, or of its width and height attributes.
Vec2 ViewBoxOf(const std::string& svg) {
  static const std::regex viewBox(
      R"re(viewBox\s*=\s*["']\s*[-\d.eE+]+[\s,]+[-\d.eE+]+[\s,]+([\d.eE+]+)[\s,]+([\d.eE+]+))re");
  std::smatch match;
  if (std::regex_search(svg, match, viewBox)) return {std::stof(match[1].str()), std::stof(match[2].str())};
  return {kSvgUnitsPerWorldUnit, kSvgUnitsPerWorldUnit};
}

}  // namespace

SdlArtCache::SdlArtCache(SDL_Renderer* renderer, std::filesystem::path folder)
    : renderer_(renderer), folder_(std::move(folder)) {}

int SdlArtCache::RoundedSize(int pixels) {
  const int clamped = std::clamp(pixels, 1, kLargestSize);
  return (clamped + kSizeStep - 1) / kSizeStep * kSizeStep;
}

const SdlArtCache::Source* SdlArtCache::Load(const std::string& name) {
  auto found = sources_.find(name);
  if (found != sources_.end()) return found->second ? &*found->second : nullptr;
  std::optional<Source> source;
  // Names are authored, but a name must still not reach outside the art folder.
  const bool plain = !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos;
  std::ifstream file(folder_ / (name + ".svg"), std::ios::binary);
  if (plain && file) {
    std::ostringstream text;
    text << file.rdbuf();
    source = Source{text.str(), {}};
    source->viewBox = ViewBoxOf(source->svg);
  } else {
    Log::Warning("no art for \"" + name + "\": drawn as a placeholder");
  }
  auto [inserted, _] = sources_.emplace(name, std::move(source));
  return inserted->second ? &*inserted->second : nullptr;
}

std::optional<Vec2> SdlArtCache::WorldSize(const std::string& name) {
  const Source* source = Load(name);
  if (!source) return std::nullopt;
  return Vec2{source->viewBox.x / kSvgUnitsPerWorldUnit, source->viewBox.y / kSvgUnitsPerWorldUnit};
}

SdlArtCache::Raster* SdlArtCache::Find(const std::string& name, int width, int height) {
  const Source* source = Load(name);
  if (!source) return nullptr;
  const std::pair<int, int> size{RoundedSize(width), RoundedSize(height)};
  auto key = std::make_pair(name, size);
  auto found = textures_.find(key);
  if (found != textures_.end()) return &found->second;
  if (textures_.size() >= kMostTextures) textures_.clear();
  SDL_RWops* data = SDL_RWFromConstMem(source->svg.data(), static_cast<int>(source->svg.size()));
  SdlSurface loaded(IMG_LoadSizedSVG_RW(data, size.first, size.second));
  SDL_RWclose(data);
  SdlSurface surface;
  if (loaded) surface.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  Raster raster;
  if (surface) raster.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!raster.texture) {
    Log::Warning("art \"" + name + "\" could not be drawn: " + SDL_GetError());
    sources_[name].reset();
    return nullptr;
  }
  // A picture that hides everything under it lets the painter skip what it covers.
  raster.opaque = true;
  for (int y = 0; y < surface->h && raster.opaque; ++y) {
    const auto* row = static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      if (row[x * 4 + 3] != 255) {
        raster.opaque = false;
        break;
      }
    }
  }
  SDL_SetTextureBlendMode(raster.texture.get(), SDL_BLENDMODE_BLEND);
  return &textures_.emplace(std::move(key), std::move(raster)).first->second;
}

SDL_Texture* SdlArtCache::Get(const std::string& name, int width, int height) {
  Raster* raster = Find(name, width, height);
  return raster ? raster->texture.get() : nullptr;
}

bool SdlArtCache::Opaque(const std::string& name, int width, int height) {
  Raster* raster = Find(name, width, height);
  return raster && raster->opaque;
}

void SdlArtCache::ClearTextures() { textures_.clear(); }
