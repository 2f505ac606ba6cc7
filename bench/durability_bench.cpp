#include <benchmark/benchmark.h>

#include "tests/kit/kill_cycles.h"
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

}  // namespace
