#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/audio/sound_bank.h"
#include "tests/kit/test_services.h"

namespace {

// The start-up cost of the game's sounds: every recipe synthesized, the music loop included.
void BM_SynthesizeGameSounds(benchmark::State& state) {
  std::ifstream in(TestAssetRoot() / "sound" / "recipes.json");
  std::ostringstream text;
  text << in.rdbuf();
  const std::string recipes = text.str();
  std::size_t samples = 0;
  for (auto _ : state) {
    const SoundBank bank = SoundBank::FromRecipes(recipes);
    samples = 0;
    for (const std::string& name : bank.Names()) samples += bank.Find(name)->size();
    benchmark::DoNotOptimize(samples);
  }
  if (samples == 0) state.SkipWithError("no sounds: assets/sound/recipes.json not found or empty");
  state.counters["samples"] = static_cast<double>(samples);
  state.counters["clip_seconds"] = static_cast<double>(samples) / SoundBank::kSampleRate;
}
BENCHMARK(BM_SynthesizeGameSounds)->Unit(benchmark::kMillisecond);

}  // namespace
