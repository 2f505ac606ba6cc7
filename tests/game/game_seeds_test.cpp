#include "game/game_seeds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/runner/board_picture.h"
#include "platform/core/log.h"
#include "tests/kit/game_fixture.h"
#include "ui/popup_controller.h"

namespace {

using Picture = std::vector<std::string>;

struct Opening {
  Picture board;
  std::string preview;
  friend bool operator==(const Opening&, const Opening&) = default;
};

Opening Read() { return {BoardPicture::ReadBlocks(), BoardPicture::ReadPreview()}; }

// The seeds of the "Game seed" lines, in order.
std::vector<std::uint32_t> LoggedSeeds(const CapturedLog& log) {
  std::vector<std::uint32_t> seeds;
  for (const std::string& text : log.Texts()) {
    if (text.rfind("Game seed: ", 0) != 0) continue;
    seeds.push_back(static_cast<std::uint32_t>(std::stoul(text.substr(11))));
    EXPECT_EQ(text, "Game seed: " + std::to_string(seeds.back()) + " (shiftstack play --seed " +
                        std::to_string(seeds.back()) + " opens with this game)");
  }
  return seeds;
}

void Restart(GameFixture& game) {
  PopupController::instance->OnEventRestart();
  ASSERT_TRUE(game.RunUntilPlay(8));
}

class GameSeedsTest : public ::testing::Test {
 protected:
  GameSeedsTest() { Log::SetStderrEnabled(false); }
  ~GameSeedsTest() override { Log::SetStderrEnabled(true); }
  CapturedLog log;
};

TEST_F(GameSeedsTest, UnstartedGamesDrawOnFromTheLaunchSeedAndLogNoSeed) {
  Opening first;
  Opening again;
  for (Opening* opening : {&first, &again}) {
    GameFixture game({.seed = 9});
    game.StartGame();
    Restart(game);
    *opening = Read();
  }
  EXPECT_EQ(first, again);
  EXPECT_TRUE(LoggedSeeds(log).empty());
}

// Each game of a session logs its seed; a session begun with a game's seed opens with that very game,
// whatever seed the process started with.
TEST_F(GameSeedsTest, EveryGameLogsItsSeedAndThatSeedOpensWithTheSameGame) {
  std::vector<Opening> games;
  {
    GameFixture session({.seed = 5});
    GameSeeds::Start(42);
    session.StartGame();
    games.push_back(Read());
    Restart(session);
    games.push_back(Read());
    Restart(session);
    games.push_back(Read());
  }
  const std::vector<std::uint32_t> seeds = LoggedSeeds(log);
  ASSERT_EQ(seeds.size(), 3u);
  EXPECT_EQ(seeds[0], 42u);
  EXPECT_NE(seeds[1], seeds[0]);
  EXPECT_NE(seeds[2], seeds[1]);
  EXPECT_NE(games[1], games[2]);

  for (std::size_t i = 0; i < seeds.size(); ++i) {
    SCOPED_TRACE(i);
    log.Clear();
    GameFixture replay({.seed = 777});
    GameSeeds::Start(seeds[i]);
    replay.StartGame();
    EXPECT_EQ(Read(), games[i]);
    // The sequence goes on from the replayed game's seed as it did from the first.
    if (i == 0) {
      Restart(replay);
      EXPECT_EQ(Read(), games[1]);
    }
  }
}

}  // namespace
