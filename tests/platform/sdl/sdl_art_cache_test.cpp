#include "platform/sdl/sdl_art_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/sdl/sdl_painter.h"
#include "platform/sdl/sdl_text_cache.h"
#include "tests/platform/sdl/font_library.h"

namespace fs = std::filesystem;

namespace {

// A draw item of that kind over that rectangle, in that colour.
DrawItem Item(DrawItem::Kind kind, UIRect rect, Color color) {
  DrawItem item;
  item.kind = kind;
  item.rect = rect;
  item.color = color;
  return item;
}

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

TEST_F(SdlArtCacheTest, RasterisesAtTheSizeAskedForAndReadsTheWorldSizeFromTheViewBox) {
  SdlArtCache art(renderer.get(), folder);
  const SdlArtCache::Picture picture = art.Get("square", 21, 9);
  ASSERT_NE(picture.texture, nullptr);
  int width = 0;
  int height = 0;
  SDL_QueryTexture(picture.texture, nullptr, nullptr, &width, &height);
  // SDL_image keeps the picture's 2:1 shape inside the box: 18x9, no larger.
  EXPECT_EQ(width, 18);
  EXPECT_EQ(height, 9);
  EXPECT_EQ(picture.width, 18);
  EXPECT_TRUE(picture.exact);
  EXPECT_EQ(art.Get("square", 21, 9).texture, picture.texture);
  EXPECT_EQ(art.rasterised(), 1);
  ASSERT_TRUE(art.WorldSize("square"));
  EXPECT_FLOAT_EQ(art.WorldSize("square")->x, 2);
  EXPECT_FLOAT_EQ(art.WorldSize("square")->y, 1);
}

// A frame's side, 20 by 972 units, drawn 10 pixels wide where its shape would make it 10.3: fitted inside
// the box keeping its shape it would come out 486 pixels long, 14 short of the box, and be stretched.
TEST_F(SdlArtCacheTest, AThinPictureWhoseThinSideWasRoundedFillsItsBox) {
  std::ofstream(folder / "side.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 972"><rect width="20" height="972" fill="#00ff00"/></svg>)";
  for (const auto& [width, height] : {std::pair{10, 500}, std::pair{11, 500}}) {
    SdlArtCache art(renderer.get(), folder);
    const SdlArtCache::Picture side = art.Get("side", width, height);
    ASSERT_NE(side.texture, nullptr);
    EXPECT_EQ(side.height, height) << width;
    EXPECT_NEAR(side.width, width, 1) << width;
  }
}

TEST_F(SdlArtCacheTest, AMissingOrUnsafeNameIsNoneAndLoggedOnce) {
  std::ofstream(folder.parent_path() / "outside.svg") << "<svg viewBox=\"0 0 100 100\"/>";
  SdlArtCache art(renderer.get(), folder);
  CapturedLog log;
  for (const char* name : {"missing", "missing", "../outside", "sub/square", ""}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(art.Get(name, 10, 10).texture, nullptr);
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
    EXPECT_EQ(art.Get(name, 10, 10).texture, nullptr);
    EXPECT_FALSE(art.WorldSize(name));
    EXPECT_EQ(art.Get(name, 20, 20).texture, nullptr);
    EXPECT_EQ(log.Count("art \"" + std::string(name) + "\" cannot be used"), 1);
  }
  EXPECT_EQ(log.Lines().size(), 4u);
  EXPECT_NE(art.Get("square", 10, 10).texture, nullptr);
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

// A pop grows a picture a little every frame: it is rasterised a few times on its way up, not once a
// frame, scaled meanwhile, and rasterised at the size it comes to rest at once it stays there.
TEST_F(SdlArtCacheTest, APictureThatGrowsIsScaledFromOneLargeRasterAndDrawnExactlyOnceItRests) {
  SdlArtCache art(renderer.get(), folder);
  const auto paintAt = [&art](int width) {
    art.BeginPaint();
    const SdlArtCache::Picture picture = art.Get("square", width, width / 2);
    art.AfterFrame();
    return picture;
  };
  paintAt(40);
  for (int width = 44; width <= 120; width += 4) {
    const SdlArtCache::Picture picture = paintAt(width);
    ASSERT_NE(picture.texture, nullptr);
    EXPECT_FALSE(picture.exact) << width;
    EXPECT_GE(picture.width, width) << "a moving raster is never scaled up";
  }
  EXPECT_LE(art.rasterised(), 4);
  const int whileMoving = art.rasterised();
  // At rest: the next frames ask for a paint, which gets the size's own raster.
  bool settle = false;
  for (std::int64_t i = 0; i < SdlArtCache::kSteadyFrames && !settle; ++i) settle = art.AfterFrame();
  EXPECT_TRUE(settle);
  const SdlArtCache::Picture rested = paintAt(120);
  EXPECT_TRUE(rested.exact);
  // SDL_image may round a side up by a pixel; the painter copies it centred.
  EXPECT_NEAR(rested.width, 120, 1);
  EXPECT_EQ(art.rasterised(), whileMoving + 1);
  // The next pop reuses what the first one made.
  for (int width = 40; width <= 120; width += 4) paintAt(width);
  EXPECT_EQ(art.rasterised(), whileMoving + 1);
  // On a screen of another size the picture starts afresh: shown, it is drawn at its own size.
  art.ClearTextures();
  EXPECT_TRUE(paintAt(60).exact);
}

TEST_F(SdlArtCacheTest, TexturesNoPaintUsesAreFreedAfterAWhileButWhatTheScreenShowsStays) {
  std::ofstream(folder / "backdrop.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10"/></svg>)";
  SdlArtCache art(renderer.get(), folder);
  art.BeginPaint();
  art.Get("backdrop", 100, 100);
  art.Get("square", 20, 10);
  art.AfterFrame();
  // The next screen shows the square only, and then nothing changes for a long while.
  art.BeginPaint();
  art.Get("square", 20, 10);
  for (std::int64_t i = 0; i < SdlArtCache::kKeepFrames / 2; ++i) art.AfterFrame();
  EXPECT_EQ(art.textures(), 2u) << "a picture gone a moment is kept";
  for (std::int64_t i = 0; i < SdlArtCache::kKeepFrames; ++i) art.AfterFrame();
  EXPECT_EQ(art.textures(), 1u);
  EXPECT_NE(art.Get("square", 20, 10).texture, nullptr);
}

// Boxes land on whole pixels (rounded, not cut), and a picture made for its box is copied at its size.
TEST_F(SdlArtCacheTest, PainterPutsPicturesOnWholePixels) {
  std::ofstream(folder / "tile.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#00ff00"/></svg>)";
  SdlPainter painter(renderer.get(), folder, folder / "no-font.ttf");
  DrawItem tile;
  tile.kind = DrawItem::Kind::Image;
  tile.art = "tile";
  tile.rect = {10.6f, 59.4f, 30.0f, 30.0f};
  painter.Paint({tile}, PixelFrame{0, 0, 100, 100});
  // Left edge 10.6 -> 11, top edge 100 - 89.4 = 10.6 -> 11, 30 pixels each way.
  EXPECT_EQ(Pixel(11, 11), 0x00ff00ffu);
  EXPECT_EQ(Pixel(40, 40), 0x00ff00ffu);
  EXPECT_NE(Pixel(10, 20) & 0xffffff00, 0x00ff0000u);
  EXPECT_NE(Pixel(20, 10) & 0xffffff00, 0x00ff0000u);
  EXPECT_NE(Pixel(41, 20) & 0xffffff00, 0x00ff0000u);
}

// A gradient runs from its top colour in its first row to its bottom colour in its last, each row the
// colour at its middle; faded, it lets what is under it show.
TEST_F(SdlArtCacheTest, AGradientFillsItsBoxRowByRow) {
  SdlPainter painter(renderer.get(), folder, folder / "no-font.ttf");
  const DrawItem red = Item(DrawItem::Kind::Image, {0, 0, 100, 100}, {1, 0, 0, 1});
  // Rows 10 to 59 of the surface (y down), from green to blue.
  DrawItem gradient = Item(DrawItem::Kind::Gradient, {10, 40, 80, 50}, {0, 1, 0, 1});
  gradient.bottomColor = {0, 0, 1, 1};
  painter.Paint({red, gradient}, PixelFrame{0, 0, 100, 100});
  const auto channel = [&](int y, int shift) { return static_cast<int>(Pixel(50, y) >> shift & 0xff); };
  EXPECT_GE(channel(10, 16), 250) << "green at the top";
  EXPECT_LE(channel(10, 8), 5);
  EXPECT_LE(channel(59, 16), 5);
  EXPECT_GE(channel(59, 8), 250) << "blue at the bottom";
  EXPECT_NEAR(channel(35, 16), channel(35, 8), 8) << "half and half at the middle";
  EXPECT_EQ(Pixel(10, 35), Pixel(89, 35)) << "every row is one colour";
  EXPECT_EQ(Pixel(50, 9), 0xff0000ffu);
  EXPECT_EQ(Pixel(90, 35), 0xff0000ffu);

  gradient.color.a = 0.5f;
  gradient.bottomColor.a = 0.5f;
  painter.Paint({red, gradient}, PixelFrame{0, 0, 100, 100});
  EXPECT_GT(Pixel(50, 30) >> 24, 0u) << "the red under a faded gradient shows";
}

// What an unfaded gradient or plain box filling the screen covers is not painted (the game under the
// menu); a faded one covers nothing.
TEST_F(SdlArtCacheTest, WhatAnOpaqueGradientOrBoxFillingTheScreenCoversIsNotPainted) {
  DrawItem under = Item(DrawItem::Kind::Image, {0, 0, 100, 100}, {});
  under.art = "square";
  DrawItem gradient = Item(DrawItem::Kind::Gradient, {-10, -10, 120, 120}, {0, 0, 1, 1});
  gradient.bottomColor = {0, 0, 1, 1};
  const DrawItem box = Item(DrawItem::Kind::Image, {0, 0, 100, 100}, {0, 0, 1, 1});
  struct Case {
    DrawItem cover;
    float bottomAlpha;
    bool coversAll;
  };
  for (const Case& c : {Case{gradient, 1, true}, Case{gradient, 0.5f, false}, Case{box, 1, true}}) {
    SCOPED_TRACE(c.cover.kind == DrawItem::Kind::Gradient ? "gradient" : "box");
    DrawItem cover = c.cover;
    cover.bottomColor.a = c.bottomAlpha;
    SdlPainter fresh(renderer.get(), folder, folder / "no-font.ttf");
    fresh.Paint({under, cover}, PixelFrame{0, 0, 100, 100});
    EXPECT_EQ(fresh.rastersHeld(), c.coversAll ? 0u : 1u) << "the picture under it is rasterised only when seen";
    EXPECT_EQ((Pixel(50, 5) >> 16 & 0xff) > 0, !c.coversAll) << "the green under it shows only through a faded one";
  }
}

// A text no paint has used for a while is freed, as a score that counts up leaves one at every step; the
// text the screen shows stays however long it shows.
TEST_F(SdlArtCacheTest, TextsNoPaintUsesAreFreedAfterAWhileButWhatTheScreenShowsStays) {
  FontLibrary fontLibrary;
  SdlPainter painter(renderer.get(), folder, SHIFTSTACK_TEST_FONT);
  DrawItem score;
  score.kind = DrawItem::Kind::Text;
  score.rect = {0, 0, 100, 40};
  score.fontPixels = 20;
  for (const char* text : {"1", "2", "3"}) {
    score.text = text;
    painter.Paint({score}, PixelFrame{0, 0, 100, 100});
    painter.AfterFrame();
  }
  ASSERT_EQ(painter.textsHeld(), 3u);
  for (std::int64_t i = 0; i < 2 * SdlTextCache::kKeepFrames; ++i) painter.AfterFrame();
  EXPECT_EQ(painter.textsHeld(), 1u) << "the last paint's text stays";
  for (int i = 0; i < 2 * SdlTextCache::kKeepFrames; ++i) {
    painter.Paint({score}, PixelFrame{0, 0, 100, 100});
    painter.AfterFrame();
  }
  EXPECT_EQ(painter.textsHeld(), 1u);
}

// A text that fits on a line is as wide as itself, not as the width it may wrap at; a longer one wraps.
TEST_F(SdlArtCacheTest, AOneLineTextIsAsWideAsItselfAndALongerOneWraps) {
  FontLibrary fontLibrary;
  SdlTextCache texts(renderer.get(), SHIFTSTACK_TEST_FONT);
  const SdlTextCache::Rendered pop = texts.Get("+8", 40, 400);
  ASSERT_NE(pop.texture, nullptr);
  EXPECT_GT(pop.width, 20);
  EXPECT_LT(pop.width, 100);
  const SdlTextCache::Rendered sentence = texts.Get("a few words on more than one line", 40, 200);
  ASSERT_NE(sentence.texture, nullptr);
  EXPECT_LE(sentence.width, 200);
  EXPECT_GE(sentence.height, 2 * pop.height) << "wrapped onto lines of its own";
}

// A "+N" pops through a size a frame: it is rendered a few times on its way up, not once a frame, scaled
// down from a larger raster meanwhile, and rendered at the size it comes to rest at once it stays there.
TEST_F(SdlArtCacheTest, ATextThatPopsIsScaledFromOneRasterAndRenderedExactlyOnceItRests) {
  FontLibrary fontLibrary;
  SdlTextCache texts(renderer.get(), SHIFTSTACK_TEST_FONT);
  const auto paintAt = [&texts](int pixels) {
    texts.BeginPaint();
    const SdlTextCache::Rendered text = texts.Get("+8", pixels, 400);
    texts.AfterFrame();
    return text;
  };
  const auto ownWidth = [](const SdlTextCache::Rendered& text) {
    int width = 0;
    SDL_QueryTexture(text.texture, nullptr, nullptr, &width, nullptr);
    return width;
  };
  const SdlTextCache::Rendered first = paintAt(20);
  ASSERT_NE(first.texture, nullptr);
  for (int pixels = 22; pixels <= 60; pixels += 2) {
    const SdlTextCache::Rendered text = paintAt(pixels);
    ASSERT_NE(text.texture, nullptr);
    EXPECT_GT(ownWidth(text), text.width) << pixels << ": scaled down from a larger raster";
    EXPECT_NEAR(text.width, first.width * pixels / 20.0, 2 + pixels / 10.0) << pixels;
  }
  EXPECT_LE(texts.textures(), 2u) << "the size it started at and one raster for the pop";
  bool settle = false;
  for (std::int64_t i = 0; i < SdlTextCache::kSteadyFrames && !settle; ++i) settle = texts.AfterFrame();
  EXPECT_TRUE(settle);
  const SdlTextCache::Rendered rested = paintAt(60);
  EXPECT_EQ(ownWidth(rested), rested.width) << "at rest it is rendered at its size";
}

// A sprite sliding through fractional positions keeps its width: rounding its two edges apart would make
// it one pixel wider at some positions, a size that needs a raster of its own or is drawn scaled.
TEST_F(SdlArtCacheTest, ASlidingSpriteKeepsOneWholePixelSize) {
  std::ofstream(folder / "tile.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#00ff00"/></svg>)";
  SdlPainter painter(renderer.get(), folder, folder / "no-font.ttf");
  DrawItem tile;
  tile.kind = DrawItem::Kind::Sprite;
  tile.art = "tile";
  // The view box is a tenth of a world unit: 30.5 pixels each way.
  tile.pixelsPerUnit = {305, 305};
  for (int step = 0; step < 10; ++step) {
    tile.centre = {40 + 0.1f * static_cast<float>(step), 50};
    SCOPED_TRACE("centre at x " + std::to_string(tile.centre.x));
    painter.Paint({tile}, PixelFrame{0, 0, 100, 100});
    int green = 0;
    for (int x = 0; x < 100; ++x) green += Pixel(x, 50) == 0x00ff00ffu ? 1 : 0;
    EXPECT_EQ(green, 31);
  }
}

// Two pieces of a picture side by side, each 10.4 pixels wide: placed by their edges they meet, where
// placed by their corners (each kept 10 pixels wide) a pixel column between them would stay empty.
TEST_F(SdlArtCacheTest, PiecesPlacedByTheirEdgesMeetWithoutAGap) {
  std::ofstream(folder / "tile.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#00ff00"/></svg>)";
  SdlPainter painter(renderer.get(), folder, folder / "no-font.ttf");
  DrawItem left;
  left.kind = DrawItem::Kind::Sprite;
  left.art = "tile";
  left.pixelsPerUnit = {104, 104};
  left.centre = {5.2f, 50};
  DrawItem right = left;
  right.centre = {15.6f, 50};
  for (const bool snapEdges : {true, false}) {
    left.snapEdges = right.snapEdges = snapEdges;
    painter.Paint({left, right}, PixelFrame{0, 0, 100, 100});
    int green = 0;
    for (int x = 0; x < 30; ++x) green += Pixel(x, 50) == 0x00ff00ffu ? 1 : 0;
    EXPECT_EQ(Pixel(10, 50) == 0x00ff00ffu, snapEdges) << "snapping edges: " << snapEdges;
    EXPECT_EQ(green, snapEdges ? 21 : 20) << "snapping edges: " << snapEdges;
  }
}

// An opaque picture drawn whole and unfaded is copied; one with see-through pixels, or faded, still lets
// what is under it show.
TEST_F(SdlArtCacheTest, OnlyAnOpaqueUnfadedPictureReplacesWhatIsUnderIt) {
  std::ofstream(folder / "tile.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#00ff00"/></svg>)";
  std::ofstream(folder / "glass.svg")
      << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="10" fill="#00ff00" fill-opacity="0.5"/></svg>)";
  SdlPainter painter(renderer.get(), folder, folder / "no-font.ttf");
  DrawItem red;
  red.kind = DrawItem::Kind::Image;
  red.rect = {0, 0, 100, 100};
  red.color = {1, 0, 0, 1};
  struct Case {
    const char* art;
    float alpha;
    bool redShows;
  };
  for (const Case& c : {Case{"tile", 1, false}, Case{"tile", 0.5f, true}, Case{"glass", 1, true}}) {
    SCOPED_TRACE(std::string(c.art) + " at alpha " + std::to_string(c.alpha));
    DrawItem picture;
    picture.kind = DrawItem::Kind::Image;
    picture.art = c.art;
    picture.rect = {20, 20, 40, 40};
    picture.color = {1, 1, 1, c.alpha};
    painter.Paint({red, picture}, PixelFrame{0, 0, 100, 100});
    const Uint32 middle = Pixel(40, 40);
    EXPECT_EQ((middle >> 24) > 0, c.redShows) << std::hex << middle;
    EXPECT_GT(middle >> 16 & 0xff, 0u) << "green is drawn";
  }
}

}  // namespace
