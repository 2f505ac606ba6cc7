#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/math_types.h"
#include "platform/sdl/paint_clock.h"
#include "platform/sdl/raster_disk_cache.h"
#include "platform/sdl/sdl_handles.h"

// The pictures, "<art folder>/<name>.svg", rasterised at the whole-pixel size they are drawn at, so that
// drawing copies pixels instead of scaling them. A picture whose size changes from paint to paint (a
// pop, a pulse) is rasterised once at the largest size it reaches, with room to grow, and scaled while it
// moves; once it rests at one size for a moment it gets a raster of that size. Textures no paint has
// used for a while are freed. Rasters are also kept on disk (RasterDiskCache), so a later start skips
// rasterising. A name without art reads as none and is logged once.
class SdlArtCache {
 public:
  // A raster of the picture and its own size in pixels; no texture without art.
  struct Picture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    // Rasterised for the size asked for (up to the pixel its shape rounds to), not scaled from another.
    bool exact = false;
    // Covers its whole box with no transparency.
    bool opaque = false;
    // The texture's own (NextTextureSerial).
    std::uint64_t serial = 0;
  };

  // How long a size must stay the same before it gets a raster of its own, and how long a texture no
  // paint uses is kept (a picture that blinks, a popup shown again soon).
  static constexpr std::int64_t kSteadyFrames = 12;
  static constexpr std::int64_t kKeepFrames = 120;
  // A moving picture's raster has this much room beyond the size that asked for it.
  static constexpr float kGrowthRoom = 1.5f;

  // An empty `diskCache` keeps nothing on disk.
  SdlArtCache(SDL_Renderer* renderer, std::filesystem::path folder, std::filesystem::path diskCache = {});

  // A paint begins: the pictures it asks for are what the screen shows now.
  void BeginPaint();
  // The picture for a box of that size: fitted inside it keeping its shape (drawing stretches it to the
  // box), or a larger raster of a picture that is moving.
  Picture Get(const std::string& name, int width, int height);
  // Whether the picture at that size (as Get gives it) covers its whole box with no transparency.
  bool Opaque(const std::string& name, int width, int height);
  // The picture's size in world units (its view box at 100 units per world unit); none without art.
  std::optional<Vec2> WorldSize(const std::string& name);
  // Forgets every rasterised picture (the screen changed size: the sizes drawn at change too).
  void ClearTextures();
  // After a frame: frees what no recent paint used; true when the last paint scaled a moving picture
  // that has rested since, so a paint now would draw it exactly.
  bool AfterFrame();

  // Textures held now, and rasterisations done (not read from disk): what tests and profiles look at.
  std::size_t textures() const { return exact_.size() + moving_.size(); }
  int rasterised() const { return rasterised_; }

 private:
  struct Source {
    std::string svg;
    Vec2 viewBox;
    std::string digest;
  };
  struct Raster {
    SdlTexture texture;
    int width = 0;
    int height = 0;
    bool opaque = false;
    std::uint64_t serial = 0;
    std::int64_t lastPaint = 0;
    std::int64_t lastFrame = 0;
  };
  // How a name's size moved across paints.
  struct Motion {
    std::int64_t lastPaint = PaintClock::kNever;
    std::pair<int, int> lastSize{0, 0};
    // The largest raster it needed while moving; none for a name that never moved.
    std::pair<int, int> largest{0, 0};
  };
  using Key = std::tuple<std::string, int, int>;

  const Source* Load(const std::string& name);
  // `exact` says whether the raster was made for that size.
  Raster* Find(const std::string& name, int width, int height, bool& exact);
  std::optional<Raster> Rasterise(const std::string& name, const Source& source, int width, int height);
  // The next rows of pixels, 4 bytes each and no padding; empty when there are none.
  using NextRows = std::function<std::span<const std::uint8_t>(int rows)>;
  // A texture filled from `nextRows`, pixels in `format`, a band at a time; none when it cannot be made or
  // filled.
  SdlTexture FillTexture(int width, int height, Uint32 format, const NextRows& nextRows);
  Raster* Touch(Raster& raster);
  void FreeUnused();

  SDL_Renderer* renderer_;
  Uint32 textureFormat_;
  std::filesystem::path folder_;
  RasterDiskCache disk_;
  std::map<std::string, std::optional<Source>, std::less<>> sources_;
  std::map<Key, Raster> exact_;
  std::map<std::string, Raster, std::less<>> moving_;
  // Rasters given out in this paint and replaced since: kept until the next paint begins, as the paint
  // draws them only after asking for every picture.
  std::vector<SdlTexture> replaced_;
  std::map<std::string, Motion, std::less<>> motion_;
  std::map<Key, PaintClock::Streak> streaks_;
  PaintClock clock_;
  bool diskWriteFailed_ = false;
  int rasterised_ = 0;
};
