#include "app/desktop_app.h"

#include <ctime>

#include "app/asset_paths.h"
#include "app/game_scene.h"
#include "platform/core/log.h"
#include "platform/core/random_source.h"
#include "platform/device/asset_store.h"
#include "platform/device/desktop_url_opener.h"
#include "platform/device/device.h"
#include "platform/scene/engine.h"
#include "platform/scene/frame_driver.h"
#include "platform/scene/scene.h"
#include "platform/sdl/sdl_backend.h"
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

}  // namespace

DesktopApp::DesktopApp(const PlayOptions& options) : options_(options) {}

DesktopApp::~DesktopApp() {
  driver_.reset();
  engine_.reset();
  backend_.reset();
  services_.reset();
}

std::unique_ptr<DesktopApp> DesktopApp::Open(const PlayOptions& options, std::string& error) {
  std::unique_ptr<DesktopApp> app(new DesktopApp(options));
  auto clock = std::make_unique<SteadyRealTimeClock>();
  const RealTimeClock& clockRef = *clock;
  const std::filesystem::path assets = asset_paths::AssetRoot();
  SdlBackend::Options window;
  window.width = options.width;
  window.height = options.height;
  window.fullscreen = options.fullscreen;
  window.artFolder = asset_paths::ArtFolder(assets);
  window.fontFile = asset_paths::FontFile(assets);
  window.clock = &clockRef;
  app->backend_ = SdlBackend::Open(window, error);
  if (!app->backend_) return nullptr;

  SimulatedServicesOptions sdks;
  sdks.delivery = SimDelivery::Threaded;
  app->services_ = std::make_unique<SimulatedServices>(sdks);
  app->engine_ = std::make_unique<Engine>(std::move(clock));
  Engine& engine = *app->engine_;
  RandomSource::SeedGlobal(options.seed);
  engine.SetPrefs(SqlitePrefsStore::Open(options.prefsFile ? std::filesystem::path(*options.prefsFile)
                                                           : SqlitePrefsStore::DefaultPath()));
  engine.SetAssets(std::make_unique<AssetStore>(assets));
  engine.device().localStartSeconds = LocalNowSeconds();
  engine.device().urlOpener = [](const std::string& url) { OpenUrlOnDesktop(url); };
  app->backend_->ApplyScreen(engine.device());
  app->driver_ = std::make_unique<FrameDriver>(engine, *app->backend_);
  engine.AddLoadHook([] { Velmora::AppManager::Initialize(); });
  engine.RunLoadHooks();
  BuildGameScene(engine.scene());
  Log::Info("window open, drawn with the " + app->backend_->rendererName() + " renderer");
  return app;
}

int DesktopApp::Run() {
  bool boardChosen = !options_.board;
  bool screenshotTaken = !options_.screenshotFile;
  while (!backend_->QuitRequested(*engine_)) {
    driver_->RunFrame();
    if (!boardChosen) {
      // The menu's own choice, made once the start-up has built it.
      if (Ref<PopupController> popups = engine_->scene().FindObjectOfType<PopupController>()) {
        popups->OnEventChangeBoard(*options_.board == PlayOptions::Board::Small);
        boardChosen = true;
      }
    }
    if (!screenshotTaken && engine_->clock().Now() >= options_.screenshotAfter) {
      screenshotTaken = true;
      if (!backend_->SaveScreenshot(*options_.screenshotFile)) return 1;
      Log::Info("screenshot written to " + *options_.screenshotFile);
    }
  }
  return 0;
}
