/*
 * Sets up a game without a window in two steps. The constructor makes the simulated services, then
 * the engine with its own services, and only registers the module host's start as a load hook.
 * Start() runs the hooks and then builds the scene.
 */
#include "app/headless_app.h"

#include <cassert>

#include "app/authoring/game_scene.h"
#include "platform/device/device.h"
#include "platform/scene/engine_services.h"
#include "platform/scene/scene.h"
#include "platform/sim/simulated_engine_services.h"
#include "platform/sim/simulated_services.h"
#ifndef __EMSCRIPTEN__
#include "platform/storage/sqlite_prefs_store.h"
#endif
#include "toolkit/app_manager.h"

namespace {

EngineServices HeadlessServices(const std::filesystem::path& assetRoot, const HeadlessApp::Options& options) {
  EngineServices services = SimulatedEngineServices(assetRoot);
#ifdef __EMSCRIPTEN__
  // The browser build leaves SQLite out: its command line refuses a preferences file.
  assert(!options.prefsFile);
#else
  // Takes the place of the store SimulatedEngineServices put there.
  if (options.prefsFile) services.prefs = SqlitePrefsStore::Open(*options.prefsFile);
#endif
  services.device->localStartSeconds = options.localStartSeconds;
  return services;
}

}  // namespace

HeadlessApp::HeadlessApp(const std::filesystem::path& assetRoot) : HeadlessApp(assetRoot, Options{}) {}

// services_ is declared before headless_, so it is built first and destroyed last.
HeadlessApp::HeadlessApp(const std::filesystem::path& assetRoot, const Options& options)
    : services_(std::make_unique<SimulatedServices>()),
      headless_(std::make_unique<HeadlessEngine>(HeadlessServices(assetRoot, options), options.seed)) {
  headless_->engine().AddLoadHook([] { Velmora::AppManager::Initialize(); });
}

// Defaulted here because the header only forward-declares SimulatedServices, and unique_ptr needs
// the whole type to delete it.
HeadlessApp::~HeadlessApp() = default;

void HeadlessApp::Start() {
  if (started_) return;
  // Set before the hooks run, so a repeated call does nothing.
  started_ = true;
  Engine& engine = headless_->engine();
  engine.RunLoadHooks();
  BuildGameScene(engine.scene());
}
