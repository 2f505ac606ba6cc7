#include "platform/sdl/sdl_art_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <system_error>

#include "platform/core/log.h"
#include "platform/sdl/svg_size.h"

namespace {

constexpr int kSizeStep = 8;
constexpr int kLargestSize = 4096;
// Enough for every picture on screen at a couple of sizes; past it the cache starts over.
constexpr std::size_t kMostTextures = 600;
constexpr float kSvgUnitsPerWorldUnit = 100;

// Art files are a few kilobytes; a larger one is not ours.
constexpr std::uintmax_t kLargestFile = 4 << 20;

// The file's text; none, with `problem` said, when it is not a regular file or cannot be read whole.
std::optional<std::string> ReadArt(const std::filesystem::path& path, std::string& problem) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    problem = "it is not a regular file";
    return std::nullopt;
  }
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error || size > kLargestFile) {
    problem = error ? error.message() : "it is larger than 4 MiB";
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  std::string text(static_cast<std::size_t>(size), '\0');
  if (!file || !file.read(text.data(), static_cast<std::streamsize>(text.size()))) {
    problem = "it cannot be read";
    return std::nullopt;
  }
  return text;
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
  const std::filesystem::path path = folder_ / (name + ".svg");
  std::error_code error;
  if (!plain || !std::filesystem::exists(path, error)) {
    Log::Warning("no art for \"" + name + "\": drawn as a placeholder");
  } else {
    std::string problem;
    std::optional<std::string> text = ReadArt(path, problem);
    std::optional<Vec2> size = text ? SvgSize::Of(*text, problem) : std::nullopt;
    if (size) {
      source = Source{std::move(*text), *size};
    } else {
      Log::Warning("art \"" + name + "\" cannot be used (" + problem + "): drawn as a placeholder");
    }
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
