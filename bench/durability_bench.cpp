#include <benchmark/benchmark.h>

#include "tests/kit/kill_cycles.h"
#include "tests/kit/power_cuts.h"
#include "tests/kit/temp_dir.h"

namespace {

// kill -9 durability: 200 writers killed at random moments. The figures are the counters.
void BM_KillCycles(benchmark::State& state) {
  KillCycleFigures figures;
  for (auto _ : state) {
    TempDir dir;
    figures = RunKillCycles(dir.path() / "prefs.db", static_cast<int>(state.range(0)), 2026);
  }
  state.counters["cycles"] = figures.cycles;
  state.counters["acknowledged_writes"] = figures.acknowledgedWrites;
  state.counters["integrity_failures"] = figures.integrityFailures;
  state.counters["lost_writes"] = figures.lostWrites;
}
BENCHMARK(BM_KillCycles)->Arg(200)->Iterations(1)->Unit(benchmark::kSecond);

// Power-loss durability: cuts at random file operations, each followed by the next launch's checks;
// argument 0 loses every unsynced write, 1 also tears the last one inside a sector. The figures are the
// counters.
void BM_PowerCuts(benchmark::State& state) {
  const auto mode = state.range(0) == 0 ? PowerLossVfs::Mode::DiscardUnsynced : PowerLossVfs::Mode::TearLastSector;
  PowerCutFigures figures;
  for (auto _ : state) {
    TempDir dir;
    figures = RunPowerCuts(dir.path() / "prefs.db", static_cast<int>(state.range(1)),
                           2026 + static_cast<unsigned>(state.range(0)), mode);
  }
  state.counters["cuts"] = figures.cuts;
  state.counters["cuts_midway"] = figures.cutsMidway;
  state.counters["acknowledged_writes"] = figures.acknowledgedWrites;
  state.counters["integrity_failures"] = figures.integrityFailures;
  state.counters["refused_files"] = figures.refusedFiles;
  state.counters["lost_writes"] = figures.lostWrites;
}
BENCHMARK(BM_PowerCuts)->Args({0, 2500})->Args({1, 2500})->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
