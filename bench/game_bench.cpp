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

// Ten rows of the large board with one gap each, 41 blocks: no row can clear and nothing can fall.
const std::vector<std::string> kNearlyFullLargeBoard = {
    "<><><><=>.", ".<><><><=>", "<><><><=>.", ".<><><><=>", "<><><>o<>.",
    ".<><><><=>", "<><><><=>.", ".<><><><=>", "<><><><=>.", ".<><><><=>",
};

// A turn that clears nothing on a nearly full large board: the top row's widest block slides one cell
// into the gap, nothing falls or clears, the preview row rises. Every block on the board takes part in
// each of the turn's frames, so this is the frame cost that grows with the number of blocks.
void BM_QuietTurnOnANearlyFullLargeBoard(benchmark::State& state) {
  Log::SetStderrEnabled(false);
  GameFixture game(GameFixture::Options{.smallBoard = false});
  std::uint64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ClearBoard(game);
    game.SetUpBoard(kNearlyFullLargeBoard, "<><><><=>.");
    const std::size_t before = BlockController::instance->GetAllBlocksInBoard().size();
    game.PointerDown({6, 9});
    game.Step();
    game.PointerMove({7, 9});
    game.Step();
    game.PointerUp({7, 9});
    state.ResumeTiming();
    const std::uint64_t first = game.headless().engine().frameCount;
    game.Step();
    game.RunUntilPlay();
    frames += game.headless().engine().frameCount - first;
    state.PauseTiming();
    // A block taken or a game over would make this another benchmark.
    if (BlockController::instance->GetAllBlocksInBoard().size() < before ||
        game.controller().currentGameState != GameState::PLAY) {
      state.SkipWithError("the quiet turn cleared a row or ended the game");
      break;
    }
    state.ResumeTiming();
  }
  state.counters["blocks"] = static_cast<double>(BlockController::instance->GetAllBlocksInBoard().size());
  state.counters["frames_per_turn"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
  state.counters["turn_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Log::SetStderrEnabled(true);
}
BENCHMARK(BM_QuietTurnOnANearlyFullLargeBoard)->Unit(benchmark::kMillisecond);

}  // namespace
