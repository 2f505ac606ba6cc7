#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/audio/sound_bank.h"
#include "tests/kit/test_services.h"

namespace {

// The start-up cost of the game's sounds: every effect synthesized (the music is made as it is heard).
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

// What the music costs while it plays: one second of the game's music, in the blocks a device asks for.
void BM_StreamOneSecondOfGameMusic(benchmark::State& state) {
  std::ifstream in(TestAssetRoot() / "sound" / "recipes.json");
  std::ostringstream text;
  text << in.rdbuf();
  const SoundBank bank = SoundBank::FromRecipes(text.str());
  std::unique_ptr<MusicStream> music = bank.OpenMusic("bgm_game");
  if (!music) {
    state.SkipWithError("no game music in assets/sound/recipes.json");
    return;
  }
  std::vector<std::int16_t> block(1024);
  for (auto _ : state) {
    for (int made = 0; made < SoundBank::kSampleRate; made += static_cast<int>(block.size())) {
      music->Render(block.data(), block.size());
    }
    benchmark::DoNotOptimize(block.data());
  }
}
BENCHMARK(BM_StreamOneSecondOfGameMusic)->Unit(benchmark::kMillisecond);

}  // namespace
