/*
 * Measures two engine costs apart from the game: stepping a populated headless scene and writing
 * integers to an SQLite preferences file. The frame benchmark builds its scene once, outside the
 * timed loop, then times one Step per iteration. The write benchmark recreates its database while
 * the timer is paused, so only the writes are timed and an iteration starts with no rows from the
 * one before.
 */
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <string>

#include "platform/headless/headless_engine.h"
#include "platform/scene/frame_routine.h"
#include "platform/scene/routine_scheduler.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_component.h"
#include "platform/storage/sqlite_prefs_store.h"
#include "tests/kit/test_services.h"

namespace {

class Spinner : public Component<Spinner> {
 public:
  void Update() override {
    Vec3 angles = gameObject().localEulerAngles();
    angles.z += 1;
    gameObject().SetLocalEulerAngles(angles);
  }
};

// Has no exit of its own, so the number of running routines holds steady while frames are timed.
FrameRoutine Pulse(SceneObject target) {
  for (;;) {
    co_await SecondsWait{0.05f};
    Vec3 scale = target.localScale();
    target.SetLocalScale({scale.y, scale.x, 1});
    co_await WaitForEndOfFrame{};
  }
}

// One frame of a scene with 200 objects (each with a per-frame hook) and 50 running routines.
void BM_FrameWith200ObjectsAnd50Routines(benchmark::State& state) {
  HeadlessEngine headless{TestServices()};
  for (int i = 0; i < 200; ++i) {
    SceneObject object = SceneObject::Create("object_" + std::to_string(i));
    Ref<Spinner> spinner = object.AddComponent<Spinner>();
    if (i < 50) spinner->StartRoutine(Pulse(object));
  }
  // One untimed step, so first-frame work stays out of the timed loop.
  headless.Step();
  for (auto _ : state) headless.Step();
  state.counters["objects"] = static_cast<double>(headless.engine().scene().ObjectCount());
  state.counters["routines"] = static_cast<double>(headless.engine().routines().Count());
}
BENCHMARK(BM_FrameWith200ObjectsAnd50Routines);

// 10,000 durable preference writes to an SQLite file.
void BM_TenThousandPrefsWrites(benchmark::State& state) {
  // The process id keeps two simultaneous runs out of each other's directory.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("shiftstack-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove_all(dir / "prefs.db");
    // SQLite keeps its write-ahead log and shared-memory index beside the database; leftovers
    // would belong to the file just deleted.
    std::filesystem::remove(dir / "prefs.db-wal");
    std::filesystem::remove(dir / "prefs.db-shm");
    auto store = SqlitePrefsStore::Open(dir / "prefs.db");
    state.ResumeTiming();
    // The keys repeat every 100 writes, so most writes overwrite: key_7 is written 100 times and
    // ends at 9907.
    for (int i = 0; i < 10000; ++i) store->SetInt("key_" + std::to_string(i % 100), i);
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TenThousandPrefsWrites)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
