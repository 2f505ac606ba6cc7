/*
 * Checks the events the game sends at launch, start, restart, game over and return to the menu. An
 * EventRecorder collects them while the tests drive the controller, and the expected times come
 * from the same real-time clock. The stored "game_total" count ties launch and start together:
 * launch reports it and each new game raises it by one.
 */
#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "app/authoring/game_scene.h"
#include "game/playing_controller.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/engine.h"
#include "platform/storage/prefs_store.h"
#include "tests/kit/event_recorder.h"
#include "tests/kit/game_fixture.h"
#include "tests/kit/test_services.h"
#include "ui/popup_controller.h"

namespace {

using Velmora::PropertyMap;
using Velmora::PropertyValue;

// Also fails on a value of another type, so a score sent as a float is caught. The failure is only
// recorded and -1 returned, which lets the test go on to its other checks.
int IntParam(const EventRecorder::Event& event, const char* key) {
  const auto found = event.params.find(key);
  if (found == event.params.end() || !std::holds_alternative<int>(found->second)) {
    ADD_FAILURE() << event.name << " has no int " << key;
    return -1;
  }
  return std::get<int>(found->second);
}

float FloatParam(const EventRecorder::Event& event, const char* key) {
  const auto found = event.params.find(key);
  if (found == event.params.end() || !std::holds_alternative<float>(found->second)) {
    ADD_FAILURE() << event.name << " has no float " << key;
    return -1;
  }
  return std::get<float>(found->second);
}

// Narrowed to float, the type in which the events carry their time.
float RealNow() { return static_cast<float>(Time::realtimeSinceStartup()); }

TEST(LaunchEventsTest, LaunchReportsTheStoredCountAndEachNewGameTheNextIndex) {
  struct Case {
    int stored;  // -1: the key is absent, as on a first launch
    int count;
  };
  for (const Case& c : {Case{-1, 0}, Case{6, 6}}) {
    // Has to exist before the scene is built, or the launch events of the first step would go
    // unrecorded.
    EventRecorder events;
    HeadlessEngine headless{TestServices()};
    // The count must be in the store before the scene starts, since launch reads it from there.
    if (c.stored >= 0) headless.engine().prefs().SetInt("game_total", c.stored);
    BuildGameScene(headless.engine().scene());
    headless.Step();

    ASSERT_EQ(events.Named("game_launch").size(), 1u);
    EXPECT_TRUE(events.Named("game_launch")[0].params.empty());
    ASSERT_EQ(events.Named("game_total").size(), 1u);
    // Compares the whole map, so an extra parameter fails as well.
    EXPECT_EQ(events.Named("game_total")[0].params, (PropertyMap{{"count", c.count}}));

    PopupController::instance->OnEventStart();
    ASSERT_EQ(events.Named("game_start").size(), 1u);
    EXPECT_EQ(events.Named("game_start")[0].params, (PropertyMap{{"index", c.count + 1}}));
    EXPECT_EQ(headless.engine().prefs().GetInt("game_total", -1), c.count + 1);
    // Launch events come once per run, not per game.
    EXPECT_EQ(events.Named("game_launch").size(), 1u);
  }
}

class GameEventsTest : public ::testing::Test {
 protected:
  // Declared before the fixture: members are built in this order, so the recorder is already there
  // while the game is set up, and it outlives the game.
  EventRecorder events;
  GameFixture game;
};

TEST_F(GameEventsTest, RestartReportsTimeSinceTheNewGameAndKeepsTheCount) {
  // Start time for both restarts. The second event therefore covers the first round as well as its
  // own.
  const float started = RealNow();
  game.StartGame();
  game.RunSeconds(3);
  game.controller().UpdateScore(5);
  const int firstScore = game.controller().currentScore;
  game.controller().RestartGame();
  const float firstRestart = RealNow();
  game.RunUntilPlay();
  game.RunSeconds(1);
  const int secondScore = game.controller().currentScore;
  game.controller().RestartGame();
  const float secondRestart = RealNow();

  const std::vector<EventRecorder::Event> restarts = events.Named("game_restart");
  ASSERT_EQ(restarts.size(), 2u);
  EXPECT_NEAR(FloatParam(restarts[0], "time"), firstRestart - started, 1e-3);
  EXPECT_EQ(IntParam(restarts[0], "score"), firstScore);
  // Still counted from the new game, not from the first restart.
  EXPECT_NEAR(FloatParam(restarts[1], "time"), secondRestart - started, 1e-3);
  EXPECT_EQ(IntParam(restarts[1], "score"), secondScore);
  EXPECT_EQ(events.Named("game_start").size(), 1u);
  // Restarts leave the count alone; only a new game raises it.
  EXPECT_EQ(game.controller().game_total, 1);
}

TEST_F(GameEventsTest, GameOverAndLeavingReportPlayTimeAndScore) {
  struct Case {
    const char* event;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*leave)(PlayingController&);
  };
  const Case cases[] = {
      {"game_over", [](PlayingController& c) { c.GameOver(); }},
      {"game_pass", [](PlayingController& c) { c.GoToMainMenu(); }},
  };
  for (const Case& c : cases) {
    // Drops what the previous round sent, so exactly one event is expected each time.
    events.Clear();
    const float started = RealNow();
    game.StartGame();
    game.controller().UpdateScore(7);
    game.RunSeconds(2);
    const int score = game.controller().currentScore;
    c.leave(game.controller());
    const std::vector<EventRecorder::Event> sent = events.Named(c.event);
    ASSERT_EQ(sent.size(), 1u) << c.event;
    EXPECT_NEAR(FloatParam(sent[0], "time"), RealNow() - started, 1e-3) << c.event;
    EXPECT_EQ(IntParam(sent[0], "score"), score) << c.event;
    EXPECT_EQ(sent[0].params.size(), 2u) << c.event;
    // Gives the way out of the game time to finish before the next round starts a new one.
    game.RunSeconds(3);
  }
}

}  // namespace
