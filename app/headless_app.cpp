#include "app/headless_app.h"

#include <cassert>

#include "app/game_scene.h"
#include "platform/device/device.h"
#include "platform/scene/scene.h"
#include "platform/sim/simulated_services.h"
#include "platform/storage/memory_prefs_store.h"
#ifndef __EMSCRIPTEN__
#include "platform/storage/sqlite_prefs_store.h"
#endif
#include "toolkit/app_manager.h"

HeadlessApp::HeadlessApp(const Options& options)
    : services_(std::make_unique<SimulatedServices>()), headless_(std::make_unique<HeadlessEngine>(options.seed)) {
  Engine& engine = headless_->engine();
#ifdef __EMSCRIPTEN__
  // The browser build leaves SQLite out: its command line refuses a preferences file.
  assert(!options.prefsFile);
  engine.SetPrefs(std::make_unique<MemoryPrefsStore>());
#else
  if (options.prefsFile) {
    engine.SetPrefs(SqlitePrefsStore::Open(*options.prefsFile));
  } else {
    engine.SetPrefs(std::make_unique<MemoryPrefsStore>());
  }
#endif
  engine.device().localStartSeconds = options.localStartSeconds;
  engine.AddLoadHook([] { Velmora::AppManager::Initialize(); });
}

HeadlessApp::~HeadlessApp() = default;

void HeadlessApp::Start() {
  if (started_) return;
  started_ = true;
  Engine& engine = headless_->engine();
  engine.RunLoadHooks();
  BuildGameScene(engine.scene());
}
