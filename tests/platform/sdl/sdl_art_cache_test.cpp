#include "platform/sdl/sdl_art_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/sdl/sdl_painter.h"

namespace fs = std::filesystem;

namespace {

// Pictures drawn into a plain surface with SDL's software renderer: no display needed.
class SdlArtCacheTest : public ::testing::Test {
 protected:
  SdlArtCacheTest() {
    folder = fs::temp_directory_path() /
             ("shiftstack_art_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
    std::ofstream(folder / "square.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100"><rect width="200" height="100" fill="#00ff00"/></svg>)";
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_RGBA32));
    renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
  }
  ~SdlArtCacheTest() override {
    renderer.reset();
    fs::remove_all(folder);
  }

  // The pixel at (x, y) of the surface, y down, as 0xRRGGBBAA.
  Uint32 Pixel(int x, int y) const {
    const auto* bytes = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
    return (Uint32{bytes[0]} << 24) | (Uint32{bytes[1]} << 16) | (Uint32{bytes[2]} << 8) | bytes[3];
  }

  fs::path folder;
  SdlSurface surface;
  SdlRendererHandle renderer;
};

TEST_F(SdlArtCacheTest, RasterisesAtRoundedSizesAndReadsTheWorldSizeFromTheViewBox) {
  SdlArtCache art(renderer.get(), folder);
  SDL_Texture* texture = art.Get("square", 21, 9);
  ASSERT_NE(texture, nullptr);
  int width = 0;
  int height = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
  // Rounded up to 24x16, and SDL_image keeps the picture's 2:1 shape inside that box.
  EXPECT_EQ(width, 24);
  EXPECT_EQ(height, 12);
  EXPECT_EQ(art.Get("square", 22, 10), texture);
  ASSERT_TRUE(art.WorldSize("square"));
  EXPECT_FLOAT_EQ(art.WorldSize("square")->x, 2);
  EXPECT_FLOAT_EQ(art.WorldSize("square")->y, 1);
}

TEST_F(SdlArtCacheTest, AMissingOrUnsafeNameIsNoneAndLoggedOnce) {
  std::ofstream(folder.parent_path() / "outside.svg") << "<svg viewBox=\"0 0 100 100\"/>";
  SdlArtCache art(renderer.get(), folder);
  CapturedLog log;
  for (const char* name : {"missing", "missing", "../outside", "sub/square", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(art.Get(name, 10, 10), nullptr);
    EXPECT_FALSE(art.WorldSize(name));
  }
  EXPECT_EQ(log.Count("no art for \"missing\""), 1);
  EXPECT_EQ(log.Count("no art for \"../outside\""), 1);
  fs::remove(folder.parent_path() / "outside.svg");
}

// Art files are input: one that cannot be read or declares no usable size is a placeholder, said once.
TEST_F(SdlArtCacheTest, AnUnreadableOrUnparsableFileIsNoneAndLoggedOnce) {
  std::ofstream(folder / "bad_number.svg") << "<svg viewBox=\"0 0 e 100\"/>";
  std::ofstream(folder / "huge_number.svg") << "<svg viewBox=\"0 0 " << std::string(40000, '9') << " 1\"/>";
  std::ofstream(folder / "not_svg.svg") << "GIF89a";
  fs::create_directories(folder / "folder.svg");
  SdlArtCache art(renderer.get(), folder);
  CapturedLog log;
  for (const char* name : {"bad_number", "huge_number", "not_svg", "folder"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(art.Get(name, 10, 10), nullptr);
    EXPECT_FALSE(art.WorldSize(name));
    EXPECT_EQ(art.Get(name, 20, 20), nullptr);
    EXPECT_EQ(log.Count("art \"" + std::string(name) + "\" cannot be used"), 1);
  }
  EXPECT_EQ(log.Lines().size(), 4u);
  EXPECT_NE(art.Get("square", 10, 10), nullptr);
}

TEST_F(SdlArtCacheTest, PainterDrawsPicturesFillsAndPlaceholders) {
  SdlPainter painter(renderer.get(), folder, folder / "no-font.ttf");
  CapturedLog log;
  DrawItem half;
  half.kind = DrawItem::Kind::Image;
  half.art = "square";
  half.rect = {0, 0, 100, 100};
  half.imageType = UIImage::ImageType::Filled;
  half.fillMethod = UIImage::FillMethod::Radial360;
  half.fillAmount = 0.5f;
  painter.Paint({half}, PixelFrame{0, 0, 100, 100});
  // Half a radial fill from the bottom, clockwise: the left half shows, the right half is background.
  EXPECT_EQ(Pixel(20, 50) & 0xffffff00, 0x00ff0000u);
  EXPECT_NE(Pixel(80, 50) & 0xffffff00, 0x00ff0000u);

  DrawItem missing = half;
  missing.art = "nothing_drawn_yet";
  missing.imageType = UIImage::ImageType::Simple;
  painter.Paint({missing}, PixelFrame{0, 0, 100, 100});
  const Uint32 inside = Pixel(30, 60);
  EXPECT_GT(inside >> 24, (inside >> 16) & 0xff);  // magenta: red and blue over green
  EXPECT_GT((inside >> 8) & 0xff, (inside >> 16) & 0xff);
  painter.Paint({missing}, PixelFrame{0, 0, 100, 100});
  EXPECT_EQ(log.Count("no art for \"nothing_drawn_yet\""), 1);
}

TEST_F(SdlArtCacheTest, WhatAnOpaqueFullScreenPictureCoversIsNotPainted) {
  SdlPainter painter(renderer.get(), folder, folder / "no-font.ttf");
  CapturedLog log;
  DrawItem under;
  under.kind = DrawItem::Kind::Image;
  under.art = "hidden_under";
  under.rect = {0, 0, 100, 100};
  DrawItem cover = under;
  cover.art = "square";
  DrawItem over = under;
  over.art = "shown_over";
  over.rect = {0, 0, 20, 20};
  painter.Paint({under, cover, over}, PixelFrame{0, 0, 100, 100});
  EXPECT_EQ(Pixel(60, 40) & 0xffffff00, 0x00ff0000u);
  EXPECT_NE(Pixel(10, 90) & 0xffffff00, 0x00ff0000u);
  EXPECT_EQ(log.Count("no art for \"hidden_under\""), 0);
  EXPECT_EQ(log.Count("no art for \"shown_over\""), 1);
  // Faded, it hides nothing.
  cover.color.a = 0.5f;
  painter.Paint({under, cover}, PixelFrame{0, 0, 100, 100});
  EXPECT_EQ(log.Count("no art for \"hidden_under\""), 1);
}

}  // namespace
