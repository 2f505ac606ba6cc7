// An art file as the window finds it in the art folder: read, its size parsed, and rasterised small
// with SDL's software renderer (no display needed).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/sdl/sdl_art_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  struct Fixture {
    std::filesystem::path folder;
    SdlSurface surface;
    SdlRendererHandle renderer;
  };
  static Fixture fixture = [] {
    Log::SetStderrEnabled(false);
    Fixture made;
    made.folder = std::filesystem::temp_directory_path() / ("shiftstack-fuzz-art-" + std::to_string(getpid()));
    std::filesystem::create_directories(made.folder);
    made.surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32));
    made.renderer.reset(SDL_CreateSoftwareRenderer(made.surface.get()));
    return made;
  }();
  // Room for a number of 40,000 digits, which once overflowed the stack.
  if (size > 65536) return 0;
  std::ofstream(fixture.folder / "art.svg", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  SdlArtCache art(fixture.renderer.get(), fixture.folder);
  art.WorldSize("art");
  art.Opaque("art", 24, 16);
  return 0;
}
