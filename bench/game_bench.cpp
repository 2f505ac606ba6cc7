#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "game/block_controller.h"
#include "game/block_obj.h"
#include "game/playing_controller.h"
#include "platform/core/log.h"
#include "tests/kit/game_fixture.h"

namespace {

// Every cell of the large board filled; no row has a gap.
const std::vector<std::string> kFullLargeBoard(12, "<=><=><==>");

// Takes every block off the board and lets the destroyed objects go.
void ClearBoard(GameFixture& game) {
  game.controller().ClearAllDataBeginGame(false, true);
  BlockController::instance->Reset();
  game.Step(2);
}

// One fall step and one clear step on a full 10x12 board (the clear removes all twelve rows).
void BM_FallAndClearStepOnAFullLargeBoard(benchmark::State& state) {
  Log::SetStderrEnabled(false);
  GameFixture game(GameFixture::Options{.smallBoard = false});
  for (auto _ : state) {
    state.PauseTiming();
    ClearBoard(game);
    game.SetUpBoard(kFullLargeBoard);
    state.ResumeTiming();
    game.controller().BlockFall();
    game.controller().DeleteLine();
    benchmark::DoNotOptimize(game.controller().currentScore);
  }
  Log::SetStderrEnabled(true);
}
BENCHMARK(BM_FallAndClearStepOnAFullLargeBoard)->Unit(benchmark::kMicrosecond);

// One generated row, with chains allowed, on the small (8) or large (10) board.
void BM_CreateLine(benchmark::State& state) {
  Log::SetStderrEnabled(false);
  GameFixture game(GameFixture::Options{.smallBoard = state.range(0) == 8});
  int made = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(BlockController::instance->CreateLine(200));
    if (++made % 64 == 0) {
      state.PauseTiming();
      for (const Ref<BlockObj>& block : BlockController::instance->GetAllBlocksInBoard()) {
        block->gameObject().Destroy();
      }
      BlockController::instance->Reset();
      game.Step();
      state.ResumeTiming();
    }
  }
  Log::SetStderrEnabled(true);
}
BENCHMARK(BM_CreateLine)->Arg(8)->Arg(10)->Unit(benchmark::kMicrosecond);

// A whole turn, from the drop to PLAY, stepped headless as fast as frames go: the dropped block falls into
// a gap, its row clears, the row of the turn rises and the board settles.
void BM_WholeTurnFromDropToPlay(benchmark::State& state) {
  Log::SetStderrEnabled(false);
  GameFixture game;
  std::uint64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ClearBoard(game);
    game.SetUpBoard({"o.....<>", "<=><>.<>", "<=>.<=>o", "<><>.<=>"}, "<=><=>..");
    game.PointerDown({0, 3});
    game.Step();
    game.PointerMove({5, 3});
    game.Step();
    game.PointerUp({5, 3});
    state.ResumeTiming();
    const std::uint64_t first = game.headless().engine().frameCount;
    game.Step();
    game.RunUntilPlay();
    frames += game.headless().engine().frameCount - first;
  }
  state.counters["frames_per_turn"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  // The mean cost of one frame of a turn.
  state.counters["turn_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Log::SetStderrEnabled(true);
}
BENCHMARK(BM_WholeTurnFromDropToPlay)->Unit(benchmark::kMillisecond);

}  // namespace
