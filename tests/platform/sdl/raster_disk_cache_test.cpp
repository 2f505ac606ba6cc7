/*
 * Checks that art rasterised once is kept on disk and read back by a later start of the program,
 * and that a damaged or outdated entry is drawn again. A start is played by a new SdlArtCache over
 * the same folders: it holds no textures yet, so its rasterised() count tells a disk hit (0) from
 * a miss (1). The fixture gives a test its own folder, with the art under "art" and the entries
 * under "cache". Two tests use RasterDiskCache directly, for reading an entry in bands and for
 * choosing the folder.
 */
#include "platform/sdl/raster_disk_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/core/log.h"
#include "platform/sdl/sdl_art_cache.h"
#include "tests/kit/scoped_env.h"

namespace fs = std::filesystem;

namespace {

constexpr char kGreen[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10"><rect width="20" height="10" fill="#00ff00"/></svg>)";
// Exactly as long as kGreen, so a check of the art file's size alone would not notice the swap.
constexpr char kRed[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10"><rect width="20" height="10" fill="#ff0000"/></svg>)";

// The members are public because the table's lambdas reach them through a RasterDiskCacheTest&,
// which protected access would not allow from a derived test class.
class RasterDiskCacheTest : public ::testing::Test {
 public:
  RasterDiskCacheTest() {
    // The test's name keeps tests that run at the same time in separate processes out of each
    // other's folders.
    root = fs::temp_directory_path() /
           ("shiftstack_raster_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(root / "art");
    std::ofstream(root / "art" / "flag.svg") << kGreen;
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32));
    renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
  }
  ~RasterDiskCacheTest() override {
    // The software renderer draws into the surface, so it must go while the surface still exists.
    renderer.reset();
    fs::remove_all(root);
  }

  // Rasterisations one start of the program does to show the flag at 40x20.
  int RasterisedByAStart() {
    SdlArtCache art(renderer.get(), root / "art", root / "cache");
    art.BeginPaint();
    const SdlArtCache::Picture picture = art.Get("flag", 40, 20);
    EXPECT_NE(picture.texture, nullptr);
    EXPECT_EQ(picture.width, 40);
    EXPECT_EQ(picture.height, 20);
    return art.rasterised();
  }

  // Takes the first file found, in no set order, so it names the right entry only while the cache
  // holds one. The folder must exist, or the iterator throws; an empty folder gives an empty path.
  fs::path Entry() const {
    for (const auto& file : fs::directory_iterator(root / "cache")) return file.path();
    return {};
  }

  fs::path root;
  SdlSurface surface;
  SdlRendererHandle renderer;
};

// Each case makes three starts: a cold one that writes the entry, one after the change, and one
// that must find a good entry again.
TEST_F(RasterDiskCacheTest, ALaterStartReadsWhatAnEarlierOneRasterisedUnlessTheEntryOrTheArtChanged) {
  struct Case {
    const char* what;
    std::function<void(RasterDiskCacheTest&)> between;
    int rasterised;
  };
  const Case cases[] = {
      {"nothing changed: a hit", [](RasterDiskCacheTest&) {}, 0},
      {"the entry is gone: a miss", [](RasterDiskCacheTest& t) { fs::remove(t.Entry()); }, 1},
      {"the entry is cut short",
       [](RasterDiskCacheTest& t) { fs::resize_file(t.Entry(), fs::file_size(t.Entry()) - 7); }, 1},
      {"a pixel of the entry flipped",
       [](RasterDiskCacheTest& t) {
         // Opening for both in and out keeps the rest of the file; out alone would empty it.
         // Green's channels are 0x00 or 0xff, so 0x5a differs from any of them.
         std::fstream file(t.Entry(), std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(100);
         file.put('\x5a');
       },
       1},
      {"the header is not ours",
       [](RasterDiskCacheTest& t) {
         std::fstream file(t.Entry(), std::ios::in | std::ios::out | std::ios::binary);
         file.put('X');
       },
       1},
      {"the entry is empty", [](RasterDiskCacheTest& t) { std::ofstream(t.Entry(), std::ios::trunc); }, 1},
      {"the art file changed", [](RasterDiskCacheTest& t) { std::ofstream(t.root / "art" / "flag.svg") << kRed; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root / "cache");
    // Puts the green picture back, since a case may have left the red one. The temporary stream
    // closes at the semicolon, so the file is complete before the next start reads it.
    std::ofstream(root / "art" / "flag.svg") << kGreen;
    EXPECT_EQ(RasterisedByAStart(), 1) << "a cold start rasterises";
    c.between(*this);
    EXPECT_EQ(RasterisedByAStart(), c.rasterised);
    // Whatever was found, the entry there now is sound: the start after reads it.
    EXPECT_EQ(RasterisedByAStart(), 0);
  }
}

TEST_F(RasterDiskCacheTest, AnEntryReadsBackInBandsOfAnySizeAndNeverForAnotherSizeOrKey) {
  const RasterDiskCache cache(root / "cache");
  // 3 pixels a row: bands of 12 or 36 bytes, never whole 8-byte words, which the checksum must take in order.
  std::vector<std::uint8_t> rgba(3 * 5 * 4);
  // 7 shares no factor with 256, so these 60 bytes all differ and a repeated or misplaced band
  // cannot pass.
  for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7 + 1);
  std::string problem;
  ASSERT_TRUE(cache.Write("k", {3, 5, 0x16362004u, true}, rgba, problem)) << problem;
  std::optional<RasterDiskCache::Reader> entry = cache.Open("k", 3, 5);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->width(), 3);
  EXPECT_EQ(entry->height(), 5);
  EXPECT_EQ(entry->format(), 0x16362004u);
  EXPECT_TRUE(entry->opaque());
  std::vector<std::uint8_t> read;
  // Reads 1 + 3 of the 5 rows, leaving one for the checks below.
  for (const int rows : {1, 3}) {
    const std::span<const std::uint8_t> band = entry->NextRows(rows);
    read.insert(read.end(), band.begin(), band.end());
  }
  EXPECT_FALSE(entry->Sound()) << "a row is still unread";
  EXPECT_TRUE(entry->NextRows(2).empty()) << "past the last row";
  // The refused request for two rows used up nothing: the last row can still be read.
  const std::span<const std::uint8_t> last = entry->NextRows(1);
  read.insert(read.end(), last.begin(), last.end());
  EXPECT_EQ(read, rgba);
  EXPECT_TRUE(entry->Sound());
  // An entry larger than the box asked for cannot be a raster made for it.
  EXPECT_FALSE(cache.Open("k", 1, 5));
  EXPECT_FALSE(cache.Open("k", 3, 3));
  EXPECT_FALSE(cache.Open("other", 3, 5));
  EXPECT_FALSE(RasterDiskCache(fs::path()).Open("k", 3, 5));
}

TEST_F(RasterDiskCacheTest, APictureReadFromDiskIsAsOpaqueAsTheOneRasterised) {
  constexpr char kGlass[] =
      R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 20 10"><rect width="20" height="10" fill="#00ff00" fill-opacity="0.5"/></svg>)";
  for (const auto& [svg, opaque] : {std::pair{kGreen, true}, std::pair{kGlass, false}}) {
    SCOPED_TRACE(svg);
    fs::remove_all(root / "cache");
    std::ofstream(root / "art" / "flag.svg") << svg;
    // The loop value is also the expected count: the first start rasterises, the second reads from
    // disk.
    for (const int rasterised : {1, 0}) {
      SdlArtCache art(renderer.get(), root / "art", root / "cache");
      art.BeginPaint();
      EXPECT_EQ(art.Opaque("flag", 40, 20), opaque);
      EXPECT_EQ(art.rasterised(), rasterised) << "the second start reads the first one's entry";
    }
  }
}

// A pop's sizes frame by frame depend on the frame times: the next start's pop, a little off the first
// one's, still finds its moving rasters on disk.
TEST_F(RasterDiskCacheTest, APopAFewPixelsOffTheLastStartsFindsItsRastersOnDisk) {
  // Widths go up by 3: from 41 they are 41, 44 ... 80, from 43 they are 43, 46 ... 79. The two
  // runs share no width, so a hit in the second cannot come from an entry of exactly the frame's
  // size.
  const auto pop = [this](int firstWidth) {
    SdlArtCache art(renderer.get(), root / "art", root / "cache");
    for (int width = firstWidth; width <= 80; width += 3) {
      art.BeginPaint();
      EXPECT_NE(art.Get("flag", width, width / 2).texture, nullptr);
      art.AfterFrame();
    }
    return art.rasterised();
  };
  EXPECT_GT(pop(41), 0);
  EXPECT_EQ(pop(43), 1) << "only the first frame, drawn at its own size before the picture moved";
}

// An absolute XDG_CACHE_HOME is used; a relative one is ignored in favour of .cache under HOME.
TEST_F(RasterDiskCacheTest, TheFolderIsWhereTheSystemKeepsCaches) {
  {
    ScopedEnv cache("XDG_CACHE_HOME", "/var/tmp/c");
    EXPECT_EQ(RasterDiskCache::DefaultFolder(), fs::path("/var/tmp/c/shiftstack/art"));
  }
  ScopedEnv relative("XDG_CACHE_HOME", "relative/c");
  ScopedEnv home("HOME", "/home/someone");
  EXPECT_EQ(RasterDiskCache::DefaultFolder(), fs::path("/home/someone/.cache/shiftstack/art"));
}

TEST_F(RasterDiskCacheTest, AnUnwritableFolderCostsOnlyTheTimeAndIsSaidOnce) {
  // A plain file where a parent folder should be makes creating the cache fail even for root, whom
  // permissions would not stop.
  std::ofstream(root / "file") << "in the way";
  SdlArtCache art(renderer.get(), root / "art", root / "file" / "cache");
  CapturedLog log;
  art.BeginPaint();
  EXPECT_NE(art.Get("flag", 40, 20).texture, nullptr);
  // A second size needs a second raster, so there are two failures to keep one but a single log
  // line.
  EXPECT_NE(art.Get("flag", 20, 10).texture, nullptr);
  EXPECT_EQ(art.rasterised(), 2);
  EXPECT_EQ(log.Count("rasterised pictures are not kept on disk"), 1);
}

}  // namespace
