#include <benchmark/benchmark.h>

#include "app/autoplay/autoplay_game.h"
#include "platform/core/log.h"
#include "tests/kit/test_services.h"

namespace {

constexpr int kGames = 4;

// Whole games by each policy on each board, one process, one core: games and frames per second.
void BM_AutoplayGames(benchmark::State& state) {
  AutoplaySettings settings;
  settings.large = state.range(0) == 1;
  settings.policy = static_cast<AutoplayPolicy>(state.range(1));
  settings.assetRoot = TestAssetRoot();
  long frames = 0;
  long turns = 0;
  int games = 0;
  // The game's log lines of every game would bury the figures.
  Log::SetStderrEnabled(false);
  for (auto _ : state) {
    for (int i = 0; i < kGames; ++i) {
      const AutoplayOutcome outcome = PlayAutoplayGame(settings, static_cast<std::uint32_t>(1 + i));
      if (outcome.disagreement) state.SkipWithError(outcome.disagreement->Describe().c_str());
      frames += outcome.record.frames;
      turns += outcome.record.turns;
      ++games;
    }
  }
  Log::SetStderrEnabled(true);
  state.SetLabel(std::string(settings.large ? "large " : "small ") + AutoplayPolicyName(settings.policy));
  state.counters["games_per_second"] = benchmark::Counter(games, benchmark::Counter::kIsRate);
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["turns_per_game"] = static_cast<double>(turns) / games;
}

BENCHMARK(BM_AutoplayGames)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->ArgNames({"large", "policy"})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
