#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/core/task.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/frame_routine.h"
#include "toolkit/app_settings.h"
#include "toolkit/manager_module_t.h"

namespace Velmora {

// The host's first module: the app's numbered start-up sequence (screen, engine switches, permissions, the
// analytics and remote-configuration modules, retention), then for the app's life the ad gate, play minutes
// and focus tracking. Also the usual way to the settings asset for the other modules.
class Dispatcher : public ManagerModuleT<Dispatcher> {
 public:
  static constexpr std::string_view ModuleName = "Dispatcher";
  static Ref<Dispatcher> Instance;

  static std::shared_ptr<AppSettings> _appSettings;
  static bool _isAppOnFocus;
  // Set once the ad manager has been requested; never cleared.
  static bool _isInitAds;

  // Game time summed towards the next ad-gate check.
  float _checking_ads_initialize = 0;

  static std::shared_ptr<AppSettings> appSettings();
  // The first start's local date and time, as local-clock seconds since 1970; now when absent or unreadable.
  static std::int64_t FirstLoginDate();
  static void SetFirstLoginDate(std::int64_t localSeconds);
  static int GameMinutes();
  static void SetGameMinutes(int minutes);

  static void DisableEngineAnalytics();
  // Asks for every listed permission not yet granted, a second of game time apart; completes with true.
  static Task<bool> ProcessRequestPermissions();
  static void HandleRetentionEvent();

  FrameRoutine ProcessWorking() override;
  // The ad gate.
  FrameRoutine ProcessUpdate(float delta) override;
  // Play minutes and their milestones.
  FrameRoutine ProcessDelayUpdate() override;
  void OnApplicationFocus(bool hasFocus) override;

  FrameRoutine ProcessGameInit();
};

}  // namespace Velmora
