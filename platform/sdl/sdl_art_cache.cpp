#include "platform/sdl/sdl_art_cache.h"

#include "platform/sdl/sdl_image_library.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/core/log.h"
#include "platform/sdl/svg_size.h"
#include "platform/sdl/texture_serial.h"

namespace {

constexpr int kLargestSize = 4096;
// Enough for every picture on screen at a couple of sizes; past it the cache starts over.
constexpr std::size_t kMostTextures = 600;
constexpr float kSvgUnitsPerWorldUnit = 100;
// Looking for unused textures every frame would cost an idle window for nothing.
constexpr std::int64_t kSweepFrames = 30;

// Art files are a few kilobytes; a larger one is not ours.
constexpr std::uintmax_t kLargestFile = 4 << 20;

// Rows a texture is filled with at a time: a picture never needs a second copy of itself whole.
constexpr int kBandRows = 32;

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

// Whether every pixel of a 4-byte surface is fully opaque.
bool AllOpaque(const SDL_Surface& surface) {
  const Uint32 alpha = surface.format->Amask;
  if (alpha == 0) return true;
  const auto* pixels = static_cast<const Uint32*>(surface.pixels);
  const std::size_t count = static_cast<std::size_t>(surface.w) * static_cast<std::size_t>(surface.h);
  return std::all_of(pixels, pixels + count, [alpha](Uint32 pixel) { return (pixel & alpha) == alpha; });
}

// A picture as SDL_image rasterises it to fit a box: 4 bytes a pixel, no padding, in the format asked for.
struct Rasterised {
  // Holds the pixels; its own format may no longer describe them.
  SdlSurface surface;
  bool opaque = false;
};

std::optional<Rasterised> RasteriseSvg(const std::string& svg, int width, int height, Uint32 format) {
  SDL_RWops* data = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
  SdlSurface loaded(SdlImageLibrary::LoadSizedSvg(data, width, height));
  SDL_RWclose(data);
  const auto plain = [](const SdlSurface& surface) {
    return surface && surface->format->BytesPerPixel == 4 && surface->pitch == surface->w * 4;
  };
  if (loaded && !plain(loaded)) loaded.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
  if (!plain(loaded)) return std::nullopt;
  Rasterised picture{nullptr, AllOpaque(*loaded)};
  const Uint32 from = loaded->format->format;
  if (from != format) {
    // In place, a band at a time: never a second copy of the whole picture.
    const int pitch = loaded->pitch;
    std::vector<std::uint8_t> band(static_cast<std::size_t>(kBandRows) * static_cast<std::size_t>(pitch));
    for (int row = 0; row < loaded->h; row += kBandRows) {
      const int rows = std::min(kBandRows, loaded->h - row);
      auto* pixels = static_cast<std::uint8_t*>(loaded->pixels) + static_cast<std::ptrdiff_t>(row) * pitch;
      if (SDL_ConvertPixels(loaded->w, rows, from, pixels, pitch, format, band.data(), pitch) != 0) return std::nullopt;
      std::memcpy(pixels, band.data(), static_cast<std::size_t>(rows) * static_cast<std::size_t>(pitch));
    }
  }
  picture.surface = std::move(loaded);
  return picture;
}

// The format SDL would give a texture made from a picture with transparency on this renderer, so that
// drawing it is the renderer's plainest copy.
Uint32 AlphaTextureFormat(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0) {
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
      const Uint32 format = info.texture_formats[i];
      if (!SDL_ISPIXELFORMAT_FOURCC(format) && SDL_ISPIXELFORMAT_ALPHA(format) && SDL_BYTESPERPIXEL(format) == 4) {
        return format;
      }
    }
  }
  return SDL_PIXELFORMAT_ARGB8888;
}

int Side(int pixels) { return std::clamp(pixels, 1, kLargestSize); }

// The sides to ask SDL_image for, which fits a picture inside the box keeping its shape. A long, thin
// picture's thin side rounds to whole pixels by a larger share of itself: a frame's side 10.3 pixels wide
// in a box 10 wide would come out 3 % short along its length too, and be stretched to the box. When the
// picture scaled to one side of the box lands within a pixel of the other, that one side alone (the other
// asked as 0) sets the scale, so the raster fills the box.
std::pair<int, int> RasterRequest(Vec2 viewBox, int width, int height) {
  if (viewBox.x <= 0 || viewBox.y <= 0) return {width, height};
  const auto near = [](float a, int b) { return std::fabs(a - static_cast<float>(b)) <= 1; };
  const float across = static_cast<float>(width) / viewBox.x;
  const float down = static_cast<float>(height) / viewBox.y;
  const float fit = std::min(across, down);
  if (near(viewBox.x * fit, width) && near(viewBox.y * fit, height)) return {width, height};
  if (near(viewBox.x * down, width)) return {0, height};
  if (near(viewBox.y * across, height)) return {width, 0};
  return {width, height};
}

// Rounded up to a step too: a picture's first sizes in a move vary with the frame times, and the step makes
// the same move ask for the same raster again, which the disk cache then has.
int WithRoom(int pixels) {
  constexpr int kStep = 32;
  const int roomy = static_cast<int>(std::ceil(static_cast<float>(pixels) * SdlArtCache::kGrowthRoom));
  return Side((roomy + kStep - 1) / kStep * kStep);
}

}  // namespace

SdlArtCache::SdlArtCache(SDL_Renderer* renderer, std::filesystem::path folder, std::filesystem::path diskCache)
    : renderer_(renderer),
      textureFormat_(AlphaTextureFormat(renderer)),
      folder_(std::move(folder)),
      disk_(std::move(diskCache)) {}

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

SdlTexture SdlArtCache::FillTexture(int width, int height, Uint32 format, const NextRows& nextRows) {
  SdlTexture texture(SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STATIC, width, height));
  if (!texture) return texture;
  const int pitch = width * 4;
  std::vector<std::uint8_t> converted;
  for (int row = 0; row < height; row += kBandRows) {
    const int rows = std::min(kBandRows, height - row);
    const std::span<const std::uint8_t> band = nextRows(rows);
    if (band.empty()) return {};
    const void* pixels = band.data();
    if (format != textureFormat_) {
      converted.resize(band.size());
      if (SDL_ConvertPixels(width, rows, format, band.data(), pitch, textureFormat_, converted.data(), pitch) != 0) {
        return {};
      }
      pixels = converted.data();
    }
    const SDL_Rect rect{0, row, width, rows};
    if (SDL_UpdateTexture(texture.get(), &rect, pixels, pitch) != 0) return {};
  }
  return texture;
}

std::optional<SdlArtCache::Raster> SdlArtCache::Rasterise(const std::string& name, const Source& source, int width,
                                                          int height) {
  // Kept under what was asked of SDL_image: a raster made before a thin picture was asked by one side
  // is not taken for one that fills the box.
  const auto [requestWidth, requestHeight] = RasterRequest(source.viewBox, width, height);
  const std::string key = RasterDiskCache::Key(source.digest, requestWidth, requestHeight);
  Raster raster;
  if (std::optional<RasterDiskCache::Reader> entry = disk_.Open(key, width, height)) {
    raster.width = entry->width();
    raster.height = entry->height();
    raster.opaque = entry->opaque();
    raster.texture =
        FillTexture(raster.width, raster.height, entry->format(), [&](int rows) { return entry->NextRows(rows); });
    // A damaged entry shows only once read whole: the picture is then rasterised in its place.
    if (!entry->Sound()) raster.texture.reset();
  }
  if (!raster.texture) {
    if (const std::optional<Rasterised> rasterised =
            RasteriseSvg(source.svg, requestWidth, requestHeight, textureFormat_)) {
      const SdlSurface& surface = rasterised->surface;
      ++rasterised_;
      raster.width = surface->w;
      raster.height = surface->h;
      raster.opaque = rasterised->opaque;
      const std::span<const std::uint8_t> pixels(
          static_cast<const std::uint8_t*>(surface->pixels),
          static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h));
      std::size_t at = 0;
      raster.texture = FillTexture(raster.width, raster.height, textureFormat_, [&](int rows) {
        const std::span<const std::uint8_t> band =
            pixels.subspan(at, static_cast<std::size_t>(rows) * static_cast<std::size_t>(surface->pitch));
        at += band.size();
        return band;
      });
      // Written at once rather than queued: a queue would hold a second copy of every new picture.
      std::string problem;
      const RasterDiskCache::Picture picture{raster.width, raster.height, textureFormat_, raster.opaque};
      if (raster.texture && !diskWriteFailed_ && !disk_.Write(key, picture, pixels, problem)) {
        Log::Warning("rasterised pictures are not kept on disk: " + problem);
        diskWriteFailed_ = true;
      }
    }
  }
  if (!raster.texture) {
    Log::Warning("art \"" + name + "\" could not be drawn: " + SDL_GetError());
    sources_[name].reset();
    return std::nullopt;
  }
  SDL_SetTextureBlendMode(raster.texture.get(), SDL_BLENDMODE_BLEND);
  raster.serial = NextTextureSerial();
  return raster;
}

SdlArtCache::Raster* SdlArtCache::Touch(Raster& raster) {
  raster.lastPaint = clock_.paint();
  raster.lastFrame = clock_.frame();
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
  const bool changing = clock_.JustSeen(motion.lastPaint) && motion.lastSize != size;
  motion.lastPaint = clock_.paint();
  motion.lastSize = size;
  const std::int64_t steady = clock_.Continue(streaks_[key]);
  const bool moves = changing || motion.largest.first > 0;
  if (!moves || steady >= kSteadyFrames) {
    std::optional<Raster> raster = Rasterise(name, *source, size.first, size.second);
    if (!raster) return nullptr;
    streaks_.erase(key);
    return Touch(exact_.emplace(std::move(key), std::move(*raster)).first->second);
  }

  // Moving: one raster large enough for where it goes, scaled to each size on the way.
  exact = false;
  clock_.ScaledMoving();
  auto found = moving_.find(name);
  if (found != moving_.end() && motion.largest.first >= size.first && motion.largest.second >= size.second) {
    return Touch(found->second);
  }
  motion.largest = {std::max(motion.largest.first, WithRoom(size.first)),
                    std::max(motion.largest.second, WithRoom(size.second))};
  std::optional<Raster> raster = Rasterise(name, *source, motion.largest.first, motion.largest.second);
  if (!raster) return nullptr;
  SDL_SetTextureScaleMode(raster->texture.get(), SDL_ScaleModeLinear);
  if (found != moving_.end()) {
    replaced_.push_back(std::move(found->second.texture));
    found->second = std::move(*raster);
    return Touch(found->second);
  }
  return Touch(moving_.emplace(name, std::move(*raster)).first->second);
}

SdlArtCache::Picture SdlArtCache::Get(const std::string& name, int width, int height) {
  bool exact = false;
  Raster* raster = Find(name, width, height, exact);
  if (!raster) return {};
  return {raster->texture.get(), raster->width, raster->height, exact, raster->opaque, raster->serial};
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
  replaced_.clear();
  if (exact_.size() >= kMostTextures) exact_.clear();
  clock_.BeginPaint();
}

void SdlArtCache::FreeUnused() {
  const auto unused = [this](const Raster& raster) {
    return clock_.Unused(raster.lastPaint, raster.lastFrame, kKeepFrames);
  };
  std::erase_if(exact_, [&](const auto& entry) { return unused(entry.second); });
  std::erase_if(moving_, [&](const auto& entry) { return unused(entry.second); });
  std::erase_if(streaks_, [this](const auto& entry) { return !clock_.JustSeen(entry.second.lastPaint); });
}

bool SdlArtCache::AfterFrame() {
  if (clock_.NextFrame(kSweepFrames)) FreeUnused();
  return clock_.SettleDue(kSteadyFrames);
}
