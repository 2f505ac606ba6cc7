#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/log.h"
#include "platform/headless/headless_engine.h"
#include "platform/sim/simulated_services.h"
#include "tests/kit/test_services.h"
#include "toolkit/app_settings.h"

// The app's toolkit on the headless engine over the simulated SDKs, with every log line captured. The
// settings asset is loaded up front so a test can change it before the host starts. The assets are the
// checkout's, or those under `assetRoot`.
class SimApp {
 public:
  explicit SimApp(SimDelivery delivery = SimDelivery::Deterministic,
                  const std::filesystem::path& assetRoot = TestAssetRoot());
  ~SimApp();

  // The host's bootstrap, as the engine runs it at load.
  void Start();
  // Start() with the ad gate's period shortened so the ad manager comes right after remote configuration,
  // then runs until every format has loaded.
  void StartWithAds();
  // Frames until `condition` holds; false when `maxSeconds` of game time passed first.
  bool RunUntil(const std::function<bool()>& condition, double maxSeconds);
  // Threaded delivery: frames with short real sleeps until `condition` holds or `maxWallSeconds` pass.
  bool RunUntilWall(const std::function<bool()>& condition, double maxWallSeconds);

  // Events that reached the simulated Firebase Analytics, by name and in order.
  std::vector<SimLoggedEvent> Events(std::string_view name);
  std::vector<std::string> EventNames();
  // The text of a text parameter of the first event called `name`; empty when there is none.
  std::string TextParameter(std::string_view name, std::string_view parameter);

  CapturedLog log;
  HeadlessEngine headless;
  SimulatedServices services;
  std::shared_ptr<Velmora::AppSettings> settings;
};
