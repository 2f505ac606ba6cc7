/*
 * Puts the toolkit on a headless engine with simulated services and steps it frame by frame until
 * a test's condition holds. RunUntil measures its limit in game time and RunUntilWall in real
 * time, for callbacks that arrive from another thread. The event helpers filter what the simulated
 * analytics has recorded so far.
 */
#include "tests/ads/sim_app.h"

#include <chrono>
#include <thread>
#include <variant>

#include "ads/ad_manager.h"
#include "ads/admob_manager.h"
#include "toolkit/app_manager.h"

namespace {

SimulatedServicesOptions OptionsFor(SimDelivery delivery) {
  SimulatedServicesOptions options;
  options.delivery = delivery;
  return options;
}

}  // namespace

// Members are built in the order the header declares them: the log capture first, then the engine,
// the services and the settings.
SimApp::SimApp(SimDelivery delivery, const std::filesystem::path& assetRoot)
    : headless(TestServices(assetRoot)), services(OptionsFor(delivery)), settings(Velmora::AppSettings::LoadAsset()) {
  Log::SetStderrEnabled(false);
}

SimApp::~SimApp() { Log::SetStderrEnabled(true); }

void SimApp::Start() { Velmora::AppManager::Initialize(); }

void SimApp::StartWithAds() {
  settings->InitializeAdsChanceTime = 1;
  Start();
  // The result is dropped, so a test that withholds an ad format still continues once the 30
  // seconds are used up.
  RunUntil(
      [] {
        return Velmora::AdmobManager::IsRewardedVideoAvailable() && Velmora::AdmobManager::IsInterstitialReady() &&
               Velmora::AdmobManager::IsOfferwallReady();
      },
      30);
}

bool SimApp::RunUntil(const std::function<bool()>& condition, double maxSeconds) {
  const int frames = static_cast<int>(maxSeconds / HeadlessEngine::kFrameSeconds);
  for (int i = 0; i < frames; ++i) {
    if (condition()) return true;
    headless.Step();
  }
  // Looks once more after the last frame, which may have met the condition. With a limit of 0
  // nothing is stepped and this is the only check.
  return condition();
}

bool SimApp::RunUntilWall(const std::function<bool()>& condition, double maxWallSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxWallSeconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    headless.Step();
    // Gives the delivery thread real time to run between frames.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return condition();
}

std::vector<SimLoggedEvent> SimApp::Events(std::string_view name) {
  std::vector<SimLoggedEvent> found;
  for (const SimLoggedEvent& event : services.analytics().Events()) {
    if (event.name == name) found.push_back(event);
  }
  return found;
}

std::vector<std::string> SimApp::EventNames() {
  std::vector<std::string> names;
  for (const SimLoggedEvent& event : services.analytics().Events()) {
    names.push_back(event.name);
  }
  return names;
}

std::string SimApp::TextParameter(std::string_view name, std::string_view parameter) {
  for (const SimLoggedEvent& event : Events(name)) {
    const firebase::analytics::Parameter* found = event.Find(parameter);
    // Events that lack the parameter or hold a number in it are passed over, so a later event of
    // the same name can supply the text.
    if (found && std::holds_alternative<std::string>(found->value)) return std::get<std::string>(found->value);
  }
  return "";
}
