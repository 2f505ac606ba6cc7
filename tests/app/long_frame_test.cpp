#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless_app.h"
#include "app/runner/board_picture.h"
#include "app/runner/game_report.h"
#include "app/runner/screen_controls.h"
#include "platform/core/log.h"
#include "platform/scene/engine.h"
#include "platform/storage/prefs_store.h"
#include "tests/kit/test_services.h"

namespace {

// A phone hitches now and then (a garbage collection, a page compiling its shaders, the art rasterised on
// first use): one frame takes far longer than the rest, up to the third of a second the engine caps a
// frame at. Waits and the moves they wait for then end in the same frame.
struct Outcome {
  std::vector<std::string> grid;
  std::vector<std::string> blocks;
};

constexpr double kSteady = 1.0 / 60;
constexpr int kOpeningFrames = 150;
constexpr int kTurnFrames = 150;

// Starts a game on the small board (the lesson, or a game after it) and makes one move: the lesson's, or
// the first block of row 0 with room on its right one cell along; then waits for the player. Frame `longAt`
// (counted from the start press, the move's own frames left out) lasts `longSeconds`.
Outcome Play(bool lesson, int longAt, double longSeconds) {
  Log::SetStderrEnabled(false);
  HeadlessApp app(TestAssetRoot());
  if (!lesson) app.engine().prefs().SetInt("Tutorial", 1);
  app.Start();
  HeadlessEngine& headless = app.headless();
  headless.RunSeconds(1);
  screen_controls::Press(headless, *screen_controls::Find("board_small"));
  screen_controls::Press(headless, *screen_controls::Find("start"));
  int frame = 0;
  const auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i, ++frame) headless.StepLasting(frame == longAt ? longSeconds : kSteady);
  };
  run(kOpeningFrames);

  Vec3 from{3, 1, 0};
  Vec3 to{5, 1, 0};
  if (!lesson) {
    // The block ending just left of the first gap in row 0 that a movable block borders.
    const std::string bottom = BoardPicture::ReadGrid(1).at(0);
    std::size_t gap = 1;
    while (gap < bottom.size() &&
           !(bottom[gap] == '.' && std::string(">o*)").find(bottom[gap - 1]) != std::string::npos))
      ++gap;
    EXPECT_LT(gap, bottom.size()) << bottom;
    from = {static_cast<float>(gap - 1), 0, 0};
    to = {static_cast<float>(gap), 0, 0};
  }
  EXPECT_EQ(BoardPicture::ReadGrid(), BoardPicture::ReadBlocks()) << "before the move";
  headless.PressAt(from);
  headless.Step();
  for (int i = 1; i <= 6; ++i) {
    headless.MoveTo(from + (to - from) * (static_cast<float>(i) / 6));
    headless.Step();
  }
  headless.ReleaseAt(to);
  headless.Step();
  run(kTurnFrames);
  for (int i = 0; i < 600 && !game_report::WaitsForChoiceOrPlayer(); ++i) headless.Step();
  EXPECT_TRUE(game_report::WaitsForChoiceOrPlayer());
  return {BoardPicture::ReadGrid(), BoardPicture::ReadBlocks()};
}

TEST(LongFrameTest, OneLongFrameAnywhereLeavesTheBoardAsASteadyRateDoes) {
  for (const bool lesson : {true, false}) {
    const Outcome steady = Play(lesson, -1, kSteady);
    ASSERT_EQ(steady.grid, steady.blocks);
    for (const double seconds : {0.12, 1.0 / 3}) {
      for (int at = 0; at < kOpeningFrames + kTurnFrames; at += 3) {
        SCOPED_TRACE((lesson ? "lesson, " : "game, ") + std::to_string(seconds) + " s at frame " + std::to_string(at));
        const Outcome hitched = Play(lesson, at, seconds);
        EXPECT_EQ(hitched.grid, hitched.blocks) << "the grid disagrees with where the blocks stand";
        EXPECT_EQ(hitched.blocks, steady.blocks);
      }
    }
  }
}

}  // namespace
