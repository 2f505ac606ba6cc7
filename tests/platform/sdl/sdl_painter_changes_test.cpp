#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdl/changed_regions.h"
#include "platform/sdl/sdl_painter.h"
#include "tests/platform/sdl/font_library.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSide = 120;
const PixelFrame kFrame{0, 0, kSide, kSide};

// A surface with SDL's software renderer and a painter of its own: it keeps its pixels between paints,
// as the window's software renderer does.
struct Target {
  explicit Target(const fs::path& folder)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32)),
        renderer(SDL_CreateSoftwareRenderer(surface.get())),
        painter(std::make_unique<SdlPainter>(renderer.get(), folder, SHIFTSTACK_TEST_FONT)) {}
  ~Target() {
    painter.reset();
    renderer.reset();
  }
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  Uint32& Pixel(int x, int y) { return static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x]; }
  // How many pixels differ from the other target's.
  int Differing(const Target& other) const {
    int count = 0;
    const auto* mine = static_cast<const Uint32*>(surface->pixels);
    const auto* theirs = static_cast<const Uint32*>(other.surface->pixels);
    for (int i = 0; i < kSide * surface->pitch / 4; ++i) count += mine[i] != theirs[i] ? 1 : 0;
    return count;
  }

  SdlSurface surface;
  SdlRendererHandle renderer;
  std::unique_ptr<SdlPainter> painter;
};

DrawItem Image(const std::string& art, UIRect rect, Color color = {1, 1, 1, 1}) {
  DrawItem item;
  item.kind = DrawItem::Kind::Image;
  item.art = art;
  item.rect = rect;
  item.color = color;
  return item;
}

DrawItem Sprite(const std::string& art, Vec2 centre, float pixelsPerUnit, float angle = 0) {
  DrawItem item;
  item.kind = DrawItem::Kind::Sprite;
  item.art = art;
  item.centre = centre;
  item.pixelsPerUnit = {pixelsPerUnit, pixelsPerUnit};
  item.angle = angle;
  item.color = {1, 1, 1, 1};
  return item;
}

DrawItem Text(const std::string& text, UIRect rect, float fontPixels) {
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.text = text;
  item.rect = rect;
  item.fontPixels = fontPixels;
  item.color = {1, 1, 0.5f, 1};
  return item;
}

class SdlPainterChangesTest : public ::testing::Test {
 protected:
  SdlPainterChangesTest() {
    folder = fs::temp_directory_path() /
             ("shiftstack_changes_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
    std::ofstream(folder / "tile.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 20"><rect width="20" height="20" fill="#3060c0"/></svg>)";
    std::ofstream(folder / "ball.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 20"><circle cx="10" cy="10" r="9" fill="#e04020" fill-opacity="0.8"/></svg>)";
  }
  ~SdlPainterChangesTest() override { fs::remove_all(folder); }

  FontLibrary fontLibrary;
  fs::path folder;
};

// Painting only what changed leaves the same pixels as painting everything, through moves, fades,
// turns, texts, items added, removed and reordered, and pictures scaled while they grow.
TEST_F(SdlPainterChangesTest, PaintingWhatChangedGivesThePixelsOfAWholePaint) {
  const DrawItem backdrop = Image("", {0, 0, 120, 120}, {0.1f, 0.2f, 0.3f, 1});
  DrawItem board = Image("tile", {10, 10, 100, 60});
  DrawItem ball = Sprite("ball", {30, 90}, 100);
  DrawItem block = Sprite("tile", {80, 40}, 100);
  DrawItem label = Text("12", {60, 80, 60, 30}, 18);
  DrawItem faded = Image("ball", {70, 70, 30, 30}, {1, 1, 1, 0.5f});
  DrawItem gradient;
  gradient.kind = DrawItem::Kind::Gradient;
  gradient.rect = {0, 100, 120, 20};
  gradient.color = {1, 1, 1, 0.5f};
  gradient.bottomColor = {0, 0, 0, 0.2f};

  std::vector<std::vector<DrawItem>> frames;
  const auto add = [&frames](std::vector<DrawItem> items) { frames.push_back(std::move(items)); };
  add({backdrop, board, ball, block, label, faded, gradient});
  block.centre.x += 3.4f;  // a block slides
  add({backdrop, board, ball, block, label, faded, gradient});
  label.text = "13";  // the score counts
  add({backdrop, board, ball, block, label, faded, gradient});
  faded.color.a = 0.8f;  // a fade
  add({backdrop, board, ball, block, label, faded, gradient});
  add({backdrop, board, block, label, faded, gradient});        // the ball is gone
  add({backdrop, board, block, ball, label, faded, gradient});  // and back, over the block
  add({backdrop, board, ball, block, label, faded, gradient});  // and under it again
  ball.angle = 30;                                              // it turns
  add({backdrop, board, ball, block, label, faded, gradient});
  for (float size = 100; size <= 180; size += 8) {  // the block pops through scaled sizes
    block.pixelsPerUnit = {size, size};
    label.fontPixels = size / 5;  // and so does the text
    add({backdrop, board, ball, block, label, faded, gradient});
  }
  add({backdrop, board, ball, block, label, faded, gradient});  // the same again: nothing to paint
  const DrawItem cover = Image("", {0, 0, 120, 120}, {0, 0, 0, 1});
  add({backdrop, board, ball, block, label, faded, gradient, cover});  // a screen over everything
  add({backdrop, board, ball, block, label, faded, gradient});

  Target partial(folder);
  Target whole(folder);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const bool painted = partial.painter->PaintChanges(frames[i], kFrame);
    whole.painter->Paint(frames[i], kFrame);
    EXPECT_EQ(partial.Differing(whole), 0) << "frame " << i;
    EXPECT_EQ(painted, i == 0 || frames[i] != frames[i - 1]) << "frame " << i;
    partial.painter->AfterFrame();
    whole.painter->AfterFrame();
  }
}

// A change paints only around itself: a pixel far from it keeps what was there, even a pixel no paint
// would leave.
TEST_F(SdlPainterChangesTest, AChangePaintsOnlyAroundItself) {
  Target target(folder);
  DrawItem block = Sprite("tile", {20, 20}, 100);
  const DrawItem board = Image("tile", {0, 0, 120, 120});
  target.painter->PaintChanges({board, block}, kFrame);
  target.Pixel(110, 10) = 0x12345678;
  block.centre.x += 5;
  EXPECT_TRUE(target.painter->PaintChanges({board, block}, kFrame));
  EXPECT_EQ(target.Pixel(110, 10), 0x12345678u);
  // A paint in a frame of another shape paints it all.
  EXPECT_TRUE(target.painter->PaintChanges({board, block}, {0, 0, 120, 110}));
  EXPECT_NE(target.Pixel(110, 10), 0x12345678u);
}

PaintOp Fill(SDL_Rect dest, Uint8 red = 0) {
  PaintOp op;
  op.kind = PaintOp::Kind::Fill;
  op.dest = dest;
  op.color = {red, 0, 0, 255};
  return op;
}

TEST(ChangedRegions, CoverWhatWasAddedRemovedOrChangedAndGrowOverCallsThatCannotBeClipped) {
  const SDL_Rect screen{0, 0, 200, 200};
  const std::vector<PaintOp> before{Fill({0, 0, 200, 200}), Fill({10, 10, 10, 10}), Fill({50, 50, 10, 10}),
                                    Fill({100, 100, 10, 10})};
  EXPECT_TRUE(ChangedRegions(before, before, screen).empty());

  // A call added in the middle leaves the calls after it matched: only it is painted.
  std::vector<PaintOp> added = before;
  added.insert(added.begin() + 2, Fill({30, 30, 5, 5}, 9));
  const std::vector<SDL_Rect> onlyAdded = ChangedRegions(before, added, screen);
  ASSERT_EQ(onlyAdded.size(), 1u);
  EXPECT_TRUE(SDL_RectEquals(&onlyAdded[0], &added[2].dest));

  // Moved: where it was and where it is; reaches past the screen are cut to it.
  std::vector<PaintOp> moved = before;
  moved[3].dest = {195, 100, 10, 10};
  std::vector<SDL_Rect> both = ChangedRegions(before, moved, screen);
  ASSERT_EQ(both.size(), 2u);
  const SDL_Rect there{195, 100, 5, 10};
  EXPECT_TRUE(SDL_RectEquals(&both[0], &before[3].dest) || SDL_RectEquals(&both[1], &before[3].dest));
  EXPECT_TRUE(SDL_RectEquals(&both[0], &there) || SDL_RectEquals(&both[1], &there));

  // A scaled copy the change cuts is painted whole.
  PaintOp scaled;
  scaled.dest = {40, 40, 40, 40};
  scaled.sourceWidth = scaled.sourceHeight = 20;
  std::vector<PaintOp> under = before;
  under.push_back(scaled);
  std::vector<PaintOp> changed = under;
  changed[2].color.r = 1;
  const std::vector<SDL_Rect> grown = ChangedRegions(under, changed, screen);
  ASSERT_EQ(grown.size(), 1u);
  const SDL_Rect expected{40, 40, 40, 40};
  EXPECT_TRUE(SDL_RectEquals(&grown[0], &expected));

  // Many scattered changes: a few regions that still cover every one.
  std::vector<PaintOp> scattered;
  std::vector<PaintOp> recoloured;
  for (int i = 0; i < 12; ++i) {
    scattered.push_back(Fill({i * 15, (i * 37) % 190, 8, 8}));
    recoloured.push_back(Fill({i * 15, (i * 37) % 190, 8, 8}, 1));
  }
  const std::vector<SDL_Rect> few = ChangedRegions(scattered, recoloured, screen);
  EXPECT_LE(few.size(), kMostChangedRegions);
  for (const PaintOp& op : recoloured) {
    EXPECT_TRUE(std::any_of(few.begin(), few.end(), [&](const SDL_Rect& region) {
      SDL_Rect inside;
      return SDL_IntersectRect(&region, &op.dest, &inside) && SDL_RectEquals(&inside, &op.dest);
    }));
  }
}

}  // namespace
