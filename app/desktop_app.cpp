#include "app/desktop_app.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <utility>

#include "app/ad_overlay.h"
#include "app/asset_paths.h"
#include "app/authoring/game_scene.h"
#include "app/runner/script_file.h"
#include "app/runner/sim_runner.h"
#include "game/game_save.h"
#include "game/game_seeds.h"
#include "platform/core/log.h"
#include "platform/core/random_source.h"
#include "platform/device/asset_store.h"
#include "platform/device/desktop_url_opener.h"
#include "platform/device/device.h"
#include "platform/device/web_requests.h"
#include "platform/scene/engine.h"
#include "platform/scene/engine_services.h"
#include "platform/scene/frame_driver.h"
#include "platform/scene/scene.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sim/android_device.h"
#include "platform/sim/simulated_services.h"
#include "platform/storage/sqlite_prefs_store.h"
#include "toolkit/app_manager.h"
#include "ui/popup_controller.h"

namespace {

// The machine's local wall-clock time, as seconds since 1970-01-01 00:00:00 local time.
std::int64_t LocalNowSeconds() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<std::int64_t>(now) + local.tm_gmtoff;
}

// Differs from launch to launch, so each plays other games; the log names the seed of every game.
std::uint32_t ClockSeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto micros = static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
  return static_cast<std::uint32_t>(micros ^ (micros >> 32));
}

}  // namespace

DesktopApp::DesktopApp(const PlayOptions& options) : options_(options) {}

// The engine goes before the SDKs that answer it and the window it draws in.
DesktopApp::~DesktopApp() {
  if (backend_) backend_->SetOverlay(nullptr);
  adOverlay_.reset();
  driver_.reset();
  engine_.reset();
  services_.reset();
  backend_.reset();
}

std::unique_ptr<DesktopApp> DesktopApp::Open(const PlayOptions& options, std::string& error) {
  std::unique_ptr<DesktopApp> app(new DesktopApp(options));
  if (options.scriptFile) {
    if (std::optional<std::string> refused = ScriptFileProblem(*options.scriptFile)) {
      error = std::move(*refused);
      return nullptr;
    }
    if (!std::ifstream(*options.scriptFile)) {
      error = "cannot read the script '" + *options.scriptFile + "'";
      return nullptr;
    }
  }
  const std::filesystem::path& assets = options.assetRoot;
  auto clock = std::make_unique<SteadyRealTimeClock>();
  SdlBackend::Options window;
  window.width = options.width;
  window.height = options.height;
  window.fullscreen = options.fullscreen;
  window.artFolder = asset_paths::ArtFolder(assets);
  window.fontFile = asset_paths::FontFile(assets);
  window.soundRecipes = assets / "sound" / "recipes.json";
  if (!options.scriptFile) window.clock = clock.get();
  app->backend_ = SdlBackend::Open(window, error);
  if (!app->backend_) return nullptr;
  if (options.screenshotFile) app->backend_->ScheduleScreenshot(*options.screenshotFile, options.screenshotAfter);
  Log::Info("window open, drawn with the " + app->backend_->rendererName() + " renderer");
  if (!options.scriptFile) app->StartRealTime(std::move(clock));
  return app;
}

// What the desktop build gives its engine: preferences in a file, the program's assets, a device whose
// links open in the browser, and the simulated Android phone (the game's Java calls land there).
void DesktopApp::StartRealTime(std::unique_ptr<RealTimeClock> clock) {
  EngineServices engineServices{
      .prefs = SqlitePrefsStore::Open(options_.prefsFile ? std::filesystem::path(*options_.prefsFile)
                                                         : SqlitePrefsStore::DefaultPath()),
      .assets = std::make_unique<AssetStore>(options_.assetRoot),
      .device = std::make_unique<Device>(),
      .webRequests = std::make_unique<WebRequests>(),
      .javaBridge = std::make_unique<AndroidDevice>(),
  };
  engineServices.device->localStartSeconds = LocalNowSeconds();
  engineServices.device->urlOpener = [](const std::string& url) { OpenUrlOnDesktop(url); };
  engineServices.device->backKeyQuitsApp = true;
  engineServices.device->screenWake = ScreenWake(SdlBackend::KeepScreenAwake);
  engine_ = std::make_unique<Engine>(std::move(clock), std::move(engineServices));
  SimulatedServicesOptions sdks;
  sdks.delivery = SimDelivery::Threaded;
  services_ = std::make_unique<SimulatedServices>(sdks);
  Engine& engine = *engine_;
  // A view as long as a test ad's on a phone, so there is time to see the page and its countdown.
  services_->ads().SetShowDuration(5);
  adOverlay_ = std::make_unique<AdOverlay>(services_->ads(), engine.clock());
  backend_->SetOverlay(adOverlay_.get());
  const std::uint32_t seed = options_.seed.value_or(ClockSeed());
  RandomSource::SeedGlobal(seed);
  GameSeeds::Start(seed);
  backend_->ApplyScreen(engine.device());
  driver_ = std::make_unique<FrameDriver>(engine, *backend_);
  engine.AddLoadHook([] { Velmora::AppManager::Initialize(); });
  engine.RunLoadHooks();
  BuildGameScene(engine.scene());
}

int DesktopApp::Run() {
  if (options_.scriptFile) return RunScript();
  bool boardChosen = !options_.board;
  while (!backend_->QuitRequested(*engine_)) {
    driver_->RunFrame();
    if (!boardChosen) {
      // The menu's own choice, made once the start-up has built it.
      if (Ref<PopupController> popups = engine_->scene().FindObjectOfType<PopupController>()) {
        popups->OnEventChangeBoard(*options_.board == PlayOptions::Board::Small);
        boardChosen = true;
      }
    }
  }
  // The window closed (or SIGTERM, SIGINT): the game in progress is kept before the store closes.
  GameSave::SaveIfQuiet();
  return 0;
}

int DesktopApp::RunScript() {
  SimOptions sim;
  // A script plays as `shiftstack sim` does, with its seed when none is given.
  if (options_.seed) sim.seed = *options_.seed;
  sim.prefsFile = options_.prefsFile;
  sim.localStartSeconds = *SimOptions::ParseDate(SimOptions::kDefaultDate);
  sim.scriptFile = options_.scriptFile;
  sim.assetRoot = options_.assetRoot;
  std::ifstream script(*options_.scriptFile);
  SimRunner runner(sim, std::cout, backend_.get());
  const int status = runner.Run(script);
  if (status != 0) return status;
  if (!runner.quit()) runner.RunUntilQuit();
  return 0;
}
