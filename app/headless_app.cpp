#include "app/headless_app.h"

#include "app/game_scene.h"
#include "platform/device/device.h"
#include "platform/storage/memory_prefs_store.h"
#include "platform/scene/scene.h"
#include "platform/sim/simulated_services.h"
#include "platform/storage/sqlite_prefs_store.h"
#include "toolkit/app_manager.h"

HeadlessApp::HeadlessApp(const Options& options)
    : services_(std::make_unique<SimulatedServices>()), headless_(std::make_unique<HeadlessEngine>(options.seed)) {
  Engine& engine = headless_->engine();
  if (options.prefsFile) {
    engine.SetPrefs(SqlitePrefsStore::Open(*options.prefsFile));
  } else {
    engine.SetPrefs(std::make_unique<MemoryPrefsStore>());
  }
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
