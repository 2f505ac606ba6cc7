#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/runner/sim_options.h"
#include "app/runner/sim_runner.h"
#include "platform/graphics/draw_list.h"
#include "platform/graphics/redraw_gate.h"
#include "platform/scene/engine.h"
#include "platform/scene/frame_backend.h"
#include "tests/kit/test_services.h"

namespace {

namespace fs = std::filesystem;

// Watches every frame of a run as a window would, and checks the window's shortcut against the slow
// way: whenever the draw list built from the scene differs from the last frame's, the gate must have
// said that the scene may have changed. A frame the gate calls quiet is one the window skips.
class DrawOracle final : public FrameBackend {
 public:
  void PollEvents(Engine& /*engine*/) override {}
  double NextFrameSeconds() override { return 1.0 / 60.0; }
  void EndFrame(Engine& /*engine*/) override {}
  bool QuitRequested(const Engine& /*engine*/) const override { return false; }

  void Draw(Engine& engine) override {
    ++frames_;
    const bool marked = gate_.MayHaveChanged(engine.scene(), engine.device());
    std::vector<DrawItem> items = BuildDrawList(engine.scene(), engine.device());
    if (!marked) ++quietFrames_;
    if (!marked && items != last_ && misses_.size() < 5) misses_.push_back(Describe(items));
    gate_.Drawn(engine.scene(), engine.device());
    last_ = std::move(items);
  }

  int frames() const { return frames_; }
  int quietFrames() const { return quietFrames_; }
  // The first frames whose change went unmarked, each with the first item that differs.
  const std::vector<std::string>& misses() const { return misses_; }

 private:
  std::string Describe(const std::vector<DrawItem>& items) const {
    std::size_t at = 0;
    while (at < items.size() && at < last_.size() && items[at] == last_[at]) ++at;
    const DrawItem* item = at < items.size() ? &items[at] : (at < last_.size() ? &last_[at] : nullptr);
    std::ostringstream text;
    text << "frame " << frames_ << ": " << last_.size() << " -> " << items.size() << " items, first change at " << at;
    if (item) text << " (" << item->art << item->text << ")";
    return text.str();
  }

  RedrawGate gate_;
  std::vector<DrawItem> last_;
  std::vector<std::string> misses_;
  int frames_ = 0;
  int quietFrames_ = 0;
};

fs::path SourceDir() { return fs::path(SHIFTSTACK_SOURCE_DIR); }

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Run {
  std::string script;
  std::uint32_t seed;
};

void PrintTo(const Run& run, std::ostream* out) { *out << run.script << " with seed " << run.seed; }

// The scenario scripts walk the menu, the lesson, turns, boosters, ads, pauses, second chances and game
// overs; each runs once, the seeds taken in turn, so the walks meet other boards than their own.
std::vector<Run> Runs() {
  std::vector<fs::path> scripts;
  for (const fs::path& dir : {SourceDir() / "tests" / "scenarios", SourceDir() / "examples"}) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.path().extension() == ".sim") scripts.push_back(entry.path());
    }
  }
  std::sort(scripts.begin(), scripts.end());
  const std::uint32_t seeds[] = {1, 5, 23};
  std::vector<Run> runs;
  for (std::size_t i = 0; i < scripts.size(); ++i) runs.push_back({scripts[i].string(), seeds[i % 3]});
  return runs;
}

class RedrawMarks : public ::testing::TestWithParam<Run> {};

TEST_P(RedrawMarks, EveryChangeOfTheDrawListIsMarked) {
  SimOptions options;
  options.seed = GetParam().seed;
  options.assetRoot = TestAssetRoot();
  std::ostringstream out;
  std::istringstream in(ReadFile(GetParam().script));
  DrawOracle oracle;
  {
    SimRunner runner(options, out, &oracle);
    runner.Run(in);
  }
  ASSERT_GT(oracle.frames(), 0);
  std::string misses;
  for (const std::string& miss : oracle.misses()) misses += miss + "\n";
  EXPECT_TRUE(oracle.misses().empty()) << misses;
}

INSTANTIATE_TEST_SUITE_P(Scripts, RedrawMarks, ::testing::ValuesIn(Runs()),
                         [](const ::testing::TestParamInfo<Run>& entry) {
                           return fs::path(entry.param.script).stem().string() + "_seed" +
                                  std::to_string(entry.param.seed);
                         });

// The switches' icons are drawn fields their controllers write directly.
TEST(RedrawMarksOfSwitches, EverySwitchOnTheMenuAndInThePausePopupIsMarked) {
  std::string script = "pref Tutorial int 1\n";
  for (const char* place : {"", "click start\nsettle\nclick pause\nwait 0.5\n"}) {
    script += place;
    for (const char* name : {"sound", "music", "motion", "vibration", "awake"}) {
      script += std::string("click ") + name + "\nwait 0.2\n";
    }
  }
  SimOptions options;
  options.assetRoot = TestAssetRoot();
  std::ostringstream out;
  std::istringstream in(script);
  DrawOracle oracle;
  {
    SimRunner runner(options, out, &oracle);
    EXPECT_EQ(runner.Run(in), 0) << out.str();
  }
  std::string misses;
  for (const std::string& miss : oracle.misses()) misses += miss + "\n";
  EXPECT_TRUE(oracle.misses().empty()) << misses;
}

// The point of the gate: a screen where nothing happens costs no draw list.
TEST(RedrawMarksOnQuietScreens, TheIdleMenuAndAWaitingGameAreQuiet) {
  struct Case {
    const char* name;
    const char* script;
  };
  const Case cases[] = {
      {"menu", "wait 3\n"},
      {"waiting game", "pref Tutorial int 1\nclick start\nsettle\nwait 3\n"},
  };
  for (const Case& c : cases) {
    SimOptions options;
    options.assetRoot = TestAssetRoot();
    std::ostringstream out;
    std::istringstream in(c.script);
    DrawOracle oracle;
    {
      SimRunner runner(options, out, &oracle);
      EXPECT_EQ(runner.Run(in), 0) << c.name << "\n" << out.str();
    }
    // The last second or more of each is quiet; the first frames settle the screen.
    EXPECT_GE(oracle.quietFrames(), 60) << c.name << " of " << oracle.frames() << " frames";
    EXPECT_TRUE(oracle.misses().empty()) << c.name;
  }
}

}  // namespace
