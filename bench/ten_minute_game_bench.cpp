#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <random>

#include "app/headless_app.h"
#include "app/screen_controls.h"
#include "game/block_controller.h"
#include "game/block_obj.h"
#include "game/playing_controller.h"
#include "platform/gui/button.h"
#include "platform/storage/prefs_store.h"
#include "ui/popup_controller.h"

namespace {

constexpr int kTenMinutesOfFrames = 36000;

bool Shown(SceneObject object) { return object && object.activeInHierarchy(); }

// Presses the authored control of that name where it shows on screen, as the player would.
bool Press(HeadlessEngine& headless, const std::string& name) {
  Ref<Button> button = screen_controls::Find(name);
  return button && screen_controls::Press(headless, *button) == screen_controls::Reach::Pressable;
}

bool IsFree(const PlayingController& controller, int row, int column) {
  if (column < 0 || column >= PlayingController::gridWidth) return false;
  return !controller.gridInGame[row].gridList[column].Block();
}

// A player who slides a random movable block one cell towards a free side whenever the game waits.
class Bot {
 public:
  explicit Bot(HeadlessEngine& headless) : headless_(headless), random_(12345) {}

  bool TryMove() {
    PlayingController& controller = *PlayingController::instance;
    std::vector<std::pair<Ref<BlockObj>, int>> moves;
    for (const Ref<BlockObj>& block : BlockController::instance->GetBlockInBoard()) {
      if (!block->canMoveBlock) continue;
      const Vec3 p = block->gameObject().position();
      const int row = static_cast<int>(std::lround(p.y));
      const int x = static_cast<int>(std::lround(p.x));
      if (row < 0 || row >= PlayingController::gridHeight) continue;
      if (IsFree(controller, row, x - 1)) moves.push_back({block, -1});
      if (IsFree(controller, row, x + block->blockType)) moves.push_back({block, +1});
    }
    if (moves.empty()) return false;
    auto [block, step] = moves[std::uniform_int_distribution<std::size_t>(0, moves.size() - 1)(random_)];
    const Vec3 from = block->gameObject().position();
    const Vec3 to = from + Vec3{static_cast<float>(step), 0, 0};
    headless_.PressAt(from);
    headless_.Step();
    headless_.MoveTo(to);
    headless_.Step();
    headless_.ReleaseAt(to);
    headless_.Step();
    return true;
  }

 private:
  HeadlessEngine& headless_;
  std::mt19937 random_;
};

long PeakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// About ten minutes of play at 60 frames per second, with the real start-up (host, dispatcher, simulated
// SDKs): the bot plays, loses, declines second chances and restarts.
void BM_TenMinuteGame(benchmark::State& state) {
  long frames = 0;
  long moves = 0;
  long restarts = 0;
  double wallSeconds = 0;
  for (auto _ : state) {
    HeadlessApp::Options options;
    options.seed = 7;
    HeadlessApp app(options);
    app.engine().prefs().SetInt("Tutorial", 1);
    app.Start();
    HeadlessEngine& headless = app.headless();
    headless.Step();
    Press(headless, "board_large");
    Press(headless, "start");
    Bot bot(headless);
    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t firstFrame = Time::frameCount();
    while (Time::frameCount() - firstFrame < kTenMinutesOfFrames) {
      const PopupController& popups = *PopupController::instance;
      const PlayingController& controller = *PlayingController::instance;
      if (popups.secondChancePopup && Shown(popups.secondChancePopup->gameObject())) {
        Press(headless, "game_end");
      } else if (Shown(popups.gameOverPopup)) {
        if (Press(headless, "restart")) ++restarts;
      } else if (controller.currentGameState == GameState::PLAY && controller.blockState == BlockState::NONE &&
                 !controller.BoardWorkUnderWay() && bot.TryMove()) {
        ++moves;
        continue;
      }
      headless.Step();
    }
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    frames += static_cast<long>(Time::frameCount() - firstFrame);
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["moves"] = static_cast<double>(moves);
  state.counters["restarts"] = static_cast<double>(restarts);
  state.counters["frames_per_second"] = frames / wallSeconds;
  state.counters["peak_rss_MiB"] = static_cast<double>(PeakResidentKilobytes()) / 1024.0;
}
BENCHMARK(BM_TenMinuteGame)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
