#include "platform/sdl/sdl_art_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/core/log.h"
#include "platform/sdl/svg_size.h"

namespace {

constexpr int kLargestSize = 4096;
// Enough for every picture on screen at a couple of sizes; past it the cache starts over.
constexpr std::size_t kMostTextures = 600;
constexpr float kSvgUnitsPerWorldUnit = 100;
// Looking for unused textures every frame would cost an idle window for nothing.
constexpr std::int64_t kSweepFrames = 30;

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

// The picture's pixels as SDL_image rasterises it to fit the box; none when it cannot.
std::optional<RasterDiskCache::Pixels> RasteriseSvg(const std::string& svg, int width, int height) {
  SDL_RWops* data = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SdlSurface loaded(IMG_LoadSizedSVG_RW(data, width, height));
  SDL_RWclose(data);
  SdlSurface surface;
  if (loaded) surface.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!surface) return std::nullopt;
  const auto rowBytes = static_cast<std::size_t>(surface->w) * 4;
  RasterDiskCache::Pixels pixels{surface->w, surface->h,
                                 std::vector<std::uint8_t>(rowBytes * static_cast<std::size_t>(surface->h))};
  for (int y = 0; y < surface->h; ++y) {
    std::memcpy(pixels.rgba.data() + rowBytes * static_cast<std::size_t>(y),
                static_cast<const Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch, rowBytes);
  }
  return pixels;
}

int Side(int pixels) { return std::clamp(pixels, 1, kLargestSize); }

int WithRoom(int pixels) {
  return Side(static_cast<int>(std::ceil(static_cast<float>(pixels) * SdlArtCache::kGrowthRoom)));
}

}  // namespace

SdlArtCache::SdlArtCache(SDL_Renderer* renderer, std::filesystem::path folder, std::filesystem::path diskCache)
    : renderer_(renderer), folder_(std::move(folder)), disk_(std::move(diskCache)) {}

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
      std::string digest = RasterDiskCache::Digest(*text);
      source = Source{std::move(*text), *size, std::move(digest)};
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

std::optional<SdlArtCache::Raster> SdlArtCache::Rasterise(const std::string& name, const Source& source, int width,
                                                          int height) {
  const std::string key = RasterDiskCache::Key(source.digest, width, height);
  std::optional<RasterDiskCache::Pixels> pixels = disk_.Read(key, width, height);
  const bool fromDisk = pixels.has_value();
  if (!fromDisk) {
    pixels = RasteriseSvg(source.svg, width, height);
    if (pixels) ++rasterised_;
  }
  Raster raster;
  if (pixels) {
    SdlSurface surface(SDL_CreateRGBSurfaceWithFormatFrom(pixels->rgba.data(), pixels->width, pixels->height, 32,
                                                          pixels->width * 4, SDL_PIXELFORMAT_RGBA32));
    if (surface) raster.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  }
  if (!raster.texture) {
    Log::Warning("art \"" + name + "\" could not be drawn: " + SDL_GetError());
    sources_[name].reset();
    return std::nullopt;
  }
  raster.width = pixels->width;
  raster.height = pixels->height;
  // A picture that hides everything under it lets the painter skip what it covers.
  raster.opaque = true;
  for (std::size_t i = 3; i < pixels->rgba.size(); i += 4) {
    if (pixels->rgba[i] != 255) {
      raster.opaque = false;
      break;
    }
  }
  SDL_SetTextureBlendMode(raster.texture.get(), SDL_BLENDMODE_BLEND);
  // Written at once rather than queued: a queue would hold a second copy of every new picture.
  std::string problem;
  if (!fromDisk && !diskWriteFailed_ && !disk_.Write(key, *pixels, problem)) {
    Log::Warning("rasterised pictures are not kept on disk: " + problem);
    diskWriteFailed_ = true;
  }
  return raster;
}

SdlArtCache::Raster* SdlArtCache::Touch(Raster& raster) {
  raster.lastPaint = paint_;
  raster.lastFrame = frame_;
  return &raster;
}

SdlArtCache::Raster* SdlArtCache::Find(const std::string& name, int width, int height, bool& exact) {
  const Source* source = Load(name);
  if (!source) return nullptr;
  const std::pair<int, int> size{Side(width), Side(height)};
  Key key{name, size.first, size.second};
  exact = true;
  if (auto found = exact_.find(key); found != exact_.end()) return Touch(found->second);

  Motion& motion = motion_[name];
  const bool seenJustBefore = motion.lastPaint == paint_ || motion.lastPaint == paint_ - 1;
  const bool changing = seenJustBefore && motion.lastSize != size;
  motion.lastPaint = paint_;
  motion.lastSize = size;
  Streak& streak = streaks_[key];
  if (streak.lastPaint != paint_ && streak.lastPaint != paint_ - 1) streak.since = frame_;
  streak.lastPaint = paint_;
  const bool moves = changing || motion.largest.first > 0;
  if (!moves || frame_ - streak.since >= kSteadyFrames) {
    std::optional<Raster> raster = Rasterise(name, *source, size.first, size.second);
    if (!raster) return nullptr;
    streaks_.erase(key);
    if (exact_.size() >= kMostTextures) exact_.clear();
    return Touch(exact_.emplace(std::move(key), std::move(*raster)).first->second);
  }

  // Moving: one raster large enough for where it goes, scaled to each size on the way.
  exact = false;
  paintScaledMoving_ = true;
  auto found = moving_.find(name);
  if (found != moving_.end() && motion.largest.first >= size.first && motion.largest.second >= size.second) {
    return Touch(found->second);
  }
  motion.largest = {std::max(motion.largest.first, WithRoom(size.first)),
                    std::max(motion.largest.second, WithRoom(size.second))};
  std::optional<Raster> raster = Rasterise(name, *source, motion.largest.first, motion.largest.second);
  if (!raster) return nullptr;
  SDL_SetTextureScaleMode(raster->texture.get(), SDL_ScaleModeLinear);
  return Touch(moving_.insert_or_assign(name, std::move(*raster)).first->second);
}

SdlArtCache::Picture SdlArtCache::Get(const std::string& name, int width, int height) {
  bool exact = false;
  Raster* raster = Find(name, width, height, exact);
  if (!raster) return {};
  return {raster->texture.get(), raster->width, raster->height, exact};
}

bool SdlArtCache::Opaque(const std::string& name, int width, int height) {
  bool exact = false;
  Raster* raster = Find(name, width, height, exact);
  return raster && raster->opaque;
}

void SdlArtCache::ClearTextures() {
  exact_.clear();
  moving_.clear();
  streaks_.clear();
  // How far a picture grew was measured on the old screen.
  motion_.clear();
}

void SdlArtCache::BeginPaint() {
  ++paint_;
  lastPaintFrame_ = frame_;
  paintScaledMoving_ = false;
  settleAsked_ = false;
}

void SdlArtCache::FreeUnused() {
  const auto unused = [this](const Raster& raster) {
    return raster.lastPaint < paint_ && frame_ - raster.lastFrame >= kKeepFrames;
  };
  std::erase_if(exact_, [&](const auto& entry) { return unused(entry.second); });
  std::erase_if(moving_, [&](const auto& entry) { return unused(entry.second); });
  std::erase_if(streaks_, [this](const auto& entry) { return entry.second.lastPaint < paint_ - 1; });
}

bool SdlArtCache::AfterFrame() {
  ++frame_;
  if (frame_ - lastSweep_ >= kSweepFrames) {
    lastSweep_ = frame_;
    FreeUnused();
  }
  if (paintScaledMoving_ && !settleAsked_ && frame_ - lastPaintFrame_ >= kSteadyFrames) {
    settleAsked_ = true;
    return true;
  }
  return false;
}
