#include "platform/scene/frame_driver.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/real_time_clock.h"
#include "platform/input/input_state.h"
#include "platform/scene/engine.h"
#include "platform/scene/frame_backend.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_object.h"
#include "tests/kit/test_services.h"

namespace {

struct Seen {
  double delta = 0;
  bool pressed = false;
};
std::vector<Seen>* seen = nullptr;

class Watcher : public Component<Watcher> {
 public:
  void Update() override { seen->push_back({Time::deltaTime(), Input::GetMouseButtonDown(0)}); }
};

// Frames of the lengths a test gives, a press at the first one, and the draws counted.
class ScriptedBackend final : public FrameBackend {
 public:
  std::vector<double> lengths;
  int draws = 0;
  int polls = 0;

  void PollEvents(Engine& engine) override {
    if (polls++ == 0) engine.input().FeedPointerDown({10, 10});
  }
  double NextFrameSeconds() override {
    const double length = lengths.front();
    lengths.erase(lengths.begin());
    return length;
  }
  void Draw(Engine&) override { ++draws; }
  void EndFrame(Engine&) override {}
  bool QuitRequested(const Engine&) const override { return lengths.empty(); }
};

TEST(FrameDriverTest, AHitchRunsAsEqualShortFramesDrawnOnceWithItsInputInTheFirst) {
  std::vector<Seen> log;
  seen = &log;
  Engine engine(std::make_unique<ManualRealTimeClock>(), TestServices());
  ScriptedBackend backend;
  FrameDriver driver(engine, backend);
  SceneObject::Create("watcher").AddComponent<Watcher>();
  backend.lengths = {0.12, 1.0 / 60, 5.0};
  driver.RunUntilQuit();
  seen = nullptr;

  // 0.12 s as three frames of 0.04 s; a steady frame as it is; a stall capped at a third of a second, as
  // seven frames.
  ASSERT_EQ(log.size(), 3u + 1u + 7u);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(log[i].delta, 0.04, 1e-6) << i;
  EXPECT_NEAR(log[3].delta, 1.0 / 60, 1e-6);
  for (int i = 4; i < 11; ++i) EXPECT_NEAR(log[i].delta, Engine::maximumDeltaTime / 7, 1e-6) << i;
  EXPECT_TRUE(log[0].pressed);
  for (std::size_t i = 1; i < log.size(); ++i) EXPECT_FALSE(log[i].pressed) << i;
  EXPECT_EQ(backend.draws, 3);
}

}  // namespace
