#include <benchmark/benchmark.h>

#include <unistd.h>
#include <fstream>
#include <string>

#include "app/headless_app.h"
#include "bench/bot_player.h"
#include "game/playing_controller.h"
#include "platform/core/log.h"
#include "platform/physics/physics_2d.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/storage/prefs_store.h"
#include "tests/kit/test_services.h"

namespace {

// The real app, started, with the lesson already done, showing its start screen.
class StartedApp {
 public:
  StartedApp() : app_(TestAssetRoot(), Options()) {
    Log::SetStderrEnabled(false);
    app_.engine().prefs().SetInt("Tutorial", 1);
    app_.Start();
    app_.headless().Step(60);
  }
  ~StartedApp() { Log::SetStderrEnabled(true); }

  HeadlessEngine& headless() { return app_.headless(); }

  // Starts a game and runs until the board waits for the player.
  void WaitingGame() {
    BotPlayer::StartGame(headless());
    const PlayingController& controller = *PlayingController::instance;
    for (int frame = 0; frame < 60 * 30; ++frame) {
      if (controller.currentGameState == GameState::PLAY && !controller.BoardWorkUnderWay()) break;
      headless().Step();
    }
    headless().Step(120);
  }

 private:
  static HeadlessApp::Options Options() {
    HeadlessApp::Options options;
    options.seed = 7;
    return options;
  }

  HeadlessApp app_;
};

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// A frame of the start screen where nothing happens.
void BM_IdleMenuFrame(benchmark::State& state) {
  StartedApp app;
  for (auto _ : state) app.headless().Step();
}
BENCHMARK(BM_IdleMenuFrame);

// A frame of a game waiting for the player, nothing pressed.
void BM_IdleGameFrame(benchmark::State& state) {
  StartedApp app;
  app.WaitingGame();
  for (auto _ : state) app.headless().Step();
}
BENCHMARK(BM_IdleGameFrame);

// One fixed step (fixed-step hooks and the physics step) of a waiting game, nothing moving.
void BM_FixedStepNothingMoving(benchmark::State& state) {
  StartedApp app;
  app.WaitingGame();
  Engine& engine = app.headless().engine();
  for (auto _ : state) {
    engine.scene().RunFixedUpdate();
    engine.physics().Step(Engine::fixedDeltaTime);
  }
}
BENCHMARK(BM_FixedStepNothingMoving);

// 1,500 games played by the bot: resident memory after 100 games and after 1,500.
void BM_SoakOf1500Games(benchmark::State& state) {
  constexpr long kEarly = 100;
  constexpr long kGames = 1500;
  for (auto _ : state) {
    StartedApp app;
    BotPlayer::StartGame(app.headless());
    BotPlayer bot(app.headless());
    long early = 0;
    while (bot.restarts() < kGames) {
      bot.Play();
      if (early == 0 && bot.restarts() == kEarly) early = ResidentKilobytes();
    }
    const long late = ResidentKilobytes();
    state.counters["rss_MiB_at_100"] = static_cast<double>(early) / 1024.0;
    state.counters["rss_MiB_at_1500"] = static_cast<double>(late) / 1024.0;
    state.counters["growth_KiB"] = static_cast<double>(late - early);
    state.counters["frames"] = static_cast<double>(Time::frameCount());
  }
}
BENCHMARK(BM_SoakOf1500Games)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
