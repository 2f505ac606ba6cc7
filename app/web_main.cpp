// The game's page: the same start-up as `shiftstack play` on the SDL backend in the page's canvas, its
// frames handed to the browser, preferences in the page's storage, the simulated SDKs answering on the
// main thread (the page has no threads), and every analytics event a JSON line on the console.
#include <emscripten.h>

#include <charconv>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "app/ad_overlay.h"
#include "app/asset_paths.h"
#include "app/authoring/game_scene.h"
#include "app/page_pref_rules.h"
#include "app/page_tabs.h"
#include "app/page_trace.h"
#include "game/game_save.h"
#include "platform/core/log.h"
#include "platform/core/random_source.h"
#include "platform/core/real_time_clock.h"
#include "platform/device/asset_store.h"
#include "platform/device/device.h"
#include "platform/device/web_requests.h"
#include "platform/scene/engine.h"
#include "platform/scene/engine_services.h"
#include "platform/scene/frame_driver.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/sim/android_device.h"
#include "platform/sim/simulated_services.h"
#include "platform/web/browser_main_loop.h"
#include "platform/web/browser_page.h"
#include "platform/web/browser_screen_wake.h"
#include "platform/web/browser_storage.h"
#include "platform/web/browser_touch.h"
#include "platform/web/browser_vibration.h"
#include "platform/web/page_events.h"
#include "platform/web/page_prefs_store.h"
#include "toolkit/app_manager.h"

namespace {

// The packed assets, where the page's file system holds them.
constexpr const char* kAssetRoot = "/assets";

std::int64_t LocalNowSeconds() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<std::int64_t>(now) + local.tm_gmtoff;
}

// A second of frames that showed nothing new makes the page idle (see SetBrowserMainLoopIdle); a frame
// that shows something makes it busy again, so what a timer starts plays at the full rate.
class IdleWatch {
 public:
  void Frame(std::int64_t presented) {
    constexpr int kQuietFrames = 60;
    // Input woke the loop: the quiet second starts over.
    if (wasIdle_ && !BrowserMainLoopIdle()) quiet_ = 0;
    if (presented != presented_) {
      presented_ = presented;
      quiet_ = 0;
      SetBrowserMainLoopIdle(false);
    } else if (!BrowserMainLoopIdle() && ++quiet_ >= kQuietFrames) {
      SetBrowserMainLoopIdle(true);
    }
    wasIdle_ = BrowserMainLoopIdle();
  }

 private:
  std::int64_t presented_ = -1;
  int quiet_ = 0;
  bool wasIdle_ = false;
};

// Everything the page runs, alive for as long as the page: the browser calls its frames after main returns.
struct WebApp {
  std::unique_ptr<SdlBackend> backend;
  std::unique_ptr<SimulatedServices> services;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<FrameDriver> driver;
  std::unique_ptr<AdOverlay> adOverlay;
  std::unique_ptr<PageTrace> trace;  // only with `?trace` in the page's address
  PagePrefsStore* prefs = nullptr;   // owned by the engine
  IdleWatch idle;

  // The engine goes before the SDKs that answer it and the canvas it draws in.
  ~WebApp() {
    if (backend) backend->SetOverlay(nullptr);
    trace.reset();
    adOverlay.reset();
    driver.reset();
    engine.reset();
    services.reset();
    backend.reset();
  }
};

// `?seed=N` in the page's address fixes the game's random draws, as the runner's --seed does; otherwise
// each visit draws its own.
std::uint64_t Seed() {
  const std::optional<std::string> text = BrowserPage::AddressParameter("seed");
  std::uint32_t seed = 0;
  if (text) {
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), seed);
    if (error == std::errc() && end == text->data() + text->size()) return seed;
    Log::Warning("the page's seed must be a whole number from 0 to 4294967295, not '" + *text + "'");
  }
  return static_cast<std::uint64_t>(std::time(nullptr));
}

bool Start(WebApp& app) {
  const std::filesystem::path assets = kAssetRoot;
  auto clock = std::make_unique<SteadyRealTimeClock>();
  SdlBackend::Options canvas;
  // The canvas fills the page; SDL multiplies by the device pixel ratio.
  canvas.width = EM_ASM_INT({ return window.innerWidth; });
  canvas.height = EM_ASM_INT({ return window.innerHeight; });
  canvas.artFolder = asset_paths::ArtFolder(assets);
  canvas.fontFile = asset_paths::FontFile(assets);
  canvas.soundRecipes = assets / "sound" / "recipes.json";
  canvas.clock = clock.get();
  canvas.safeInsets = BrowserPage::SafeAreaInsets;
  std::string error;
  app.backend = SdlBackend::Open(canvas, error);
  if (!app.backend) {
    Log::Error("the page cannot draw: " + error);
    return false;
  }
  Log::Info("canvas open, drawn with the " + app.backend->rendererName() + " renderer");

  // What the page gives its engine: preferences in the page's storage, the packed assets, and the
  // simulated Android phone (the game's Java calls land there).
  auto prefs = std::make_unique<PagePrefsStore>(std::make_unique<BrowserStorage>(), PagePrefRules());
  // Other tabs of the page share the storage: what they store shows here as it comes.
  PagePrefsStore::Listener tabs;
  tabs.changedElsewhere = ShowProgressOfOtherTabs;
  tabs.heldElsewhere = [](const std::string&) { SayGameHeldElsewhere(); };
  prefs->SetListener(tabs);
  app.prefs = prefs.get();
  // The phone's vibrations are the browser's.
  auto phone = std::make_unique<AndroidDevice>();
  phone->motor = VibrateInBrowser;
  EngineServices services{
      .prefs = std::move(prefs),
      .assets = std::make_unique<AssetStore>(assets),
      .device = std::make_unique<Device>(),
      .webRequests = std::make_unique<WebRequests>(),
      .javaBridge = std::move(phone),
  };
  services.device->localStartSeconds = LocalNowSeconds();
  services.device->screenWake = ScreenWake(HoldBrowserScreenWake);
  // The player's system asks for less motion: the game's shakes and bursts are toned down until the
  // player chooses otherwise on the menu.
  services.device->prefersReducedMotion =
      EM_ASM_INT(
          { return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0; }) != 0;
  app.engine = std::make_unique<Engine>(std::move(clock), std::move(services));
  Engine& engine = *app.engine;
  SimulatedServicesOptions sdks;
  sdks.delivery = SimDelivery::Deterministic;
  // The console is the page's stdout: one JSON line an event.
  sdks.analyticsEventFile = "/dev/stdout";
  app.services = std::make_unique<SimulatedServices>(sdks);
  app.services->ads().SetShowDuration(5);
  app.adOverlay = std::make_unique<AdOverlay>(app.services->ads(), engine.clock());
  app.backend->SetOverlay(app.adOverlay.get());
  RandomSource::SeedGlobal(static_cast<std::uint32_t>(Seed()));
  if (BrowserPage::AddressParameter("trace")) app.trace = std::make_unique<PageTrace>(app.adOverlay.get());

  app.backend->ApplyScreen(engine.device());
  app.driver = std::make_unique<FrameDriver>(engine, *app.backend);
  engine.AddLoadHook([] { Velmora::AppManager::Initialize(); });
  engine.RunLoadHooks();
  BuildGameScene(engine.scene());
  return true;
}

}  // namespace

int main() {
  static WebApp app;
  if (!Start(app)) return 1;
  ListenForCancelledTouches([] { app.backend->CancelTouches(); });
  BrowserPage::Listen([](PageEvent event) {
    // An ad page takes the back key first, as its close button would.
    if (event == PageEvent::Back && app.adOverlay->TakeBack()) return;
    // A hidden page is silent (the music waits where it was for the page to show again) and lets go of
    // the screen's lock, which it takes again when shown if a game is still in play.
    if (event == PageEvent::Hidden || event == PageEvent::Shown) {
      app.backend->SetAudioPaused(event == PageEvent::Hidden);
      app.engine->device().screenWake.SetShown(event == PageEvent::Shown);
    }
    // The game is saved into the store before the store is written to the page's storage.
    ApplyPageEvent(*app.engine, event, [] {
      GameSave::SaveIfQuiet();
      app.prefs->Flush();
    });
  });
  RunBrowserMainLoop([] {
    app.driver->RunFrame();
    app.idle.Frame(app.backend->presentedFrames());
    if (app.trace) {
      if (const std::optional<std::string> line = app.trace->Next(app.backend->frame()))
        std::printf("%s\n", line->c_str());
    }
    if (app.prefs->dirty()) app.prefs->Flush();
    return !app.backend->QuitRequested(*app.engine);
  });
  return 0;
}
