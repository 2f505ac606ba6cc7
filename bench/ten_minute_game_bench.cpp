/*
 * Times a long bot-played session through the full app and reports throughput, bot activity and
 * peak memory. An iteration builds a new app with a fixed seed, starts a game and lets the bot
 * play until the frame budget is used up. The totals add up over the iterations and become
 * counters after the loop.
 */
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>

#include "app/headless_app.h"
#include "bench/bot_player.h"
#include "platform/scene/engine.h"
#include "platform/storage/prefs_store.h"
#include "tests/kit/test_services.h"

namespace {

// 10 minutes x 60 seconds x 60 frames.
constexpr int kTenMinutesOfFrames = 36000;

// On Linux ru_maxrss is in kilobytes. It is the high-water mark of the whole process, so
// benchmarks run earlier in the same process count too.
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
    HeadlessApp app(TestAssetRoot(), options);
    // Stored before Start, so the app comes up with the lesson already done.
    app.engine().prefs().SetInt("Tutorial", 1);
    app.Start();
    HeadlessEngine& headless = app.headless();
    BotPlayer::StartGame(headless);
    BotPlayer bot(headless);
    // Clock and frame count both start here, which keeps app start-up out of frames_per_second;
    // the benchmark's own time still includes it.
    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t firstFrame = Time::frameCount();
    while (Time::frameCount() - firstFrame < kTenMinutesOfFrames) bot.Play();
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The budget is checked only between Play calls, so the real count can pass 36000 and is
    // measured again here.
    frames += static_cast<long>(Time::frameCount() - firstFrame);
    moves += bot.moves();
    restarts += bot.restarts();
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["moves"] = static_cast<double>(moves);
  state.counters["restarts"] = static_cast<double>(restarts);
  state.counters["frames_per_second"] = static_cast<double>(frames) / wallSeconds;
  state.counters["peak_rss_MiB"] = static_cast<double>(PeakResidentKilobytes()) / 1024.0;
}
BENCHMARK(BM_TenMinuteGame)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
