/*
 * Reads the settings asset and the current engine's device, keeping nothing between calls but the
 * settings pointer. The three link openers differ only in the selector they hand to OpenLink;
 * RuntimeInstance gets the resulting routine, and the settings are read once it runs.
 */
#include "toolkit/app_utils.h"

#include <functional>
#include <stdexcept>

#include "platform/device/device.h"
#include "platform/scene/engine.h"
#include "platform/scene/frame_routine.h"
#include "toolkit/runtime_instance.h"

namespace Velmora {

std::shared_ptr<AppSettings> AppUtils::_app_settings;

namespace {

// The link is read when the routine runs; a failure (no settings, no store entry 1) ends the routine and is
// logged with the routine machinery's unhandled errors.
FrameRoutine OpenLink(std::function<std::string(const AppSettings&)> linkOf) {
  // linkOf is taken by value so that the routine's frame owns it; a reference to the caller's
  // temporary would dangle if the routine ran after the caller had returned.
  std::shared_ptr<AppSettings> settings = AppUtils::AppSettingsInstance();
  if (!settings) throw std::runtime_error("AppUtils: no settings asset to read the link from");
  const std::string link = linkOf(*settings);
  if (!link.empty()) Engine::Current().device().OpenURL(link);
  co_return;
}

}  // namespace

std::shared_ptr<AppSettings> AppUtils::AppSettingsInstance() {
  static const bool resetRegistered = [] {
    Engine::RegisterStaticReset([] { _app_settings = nullptr; });
    return true;
  }();
  (void)resetRegistered;
  _app_settings = AppSettings::LoadAsset();
  return _app_settings;
}

std::string AppUtils::NetworkStatus() {
  switch (Engine::Current().device().reachability) {
    case NetworkReachability::NotReachable: return "NOT_INTERNET";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "INTERNET";
    case NetworkReachability::ReachableViaCarrierDataNetwork: return "INTERNET_MOBILE";
  }
  return "UNKNOW";
}

// "UNKNOW" counts as connected. The search needs the whole "NOT_INTERNET", since "INTERNET" alone
// also occurs inside it.
bool AppUtils::HasNetworkConnected() { return NetworkStatus().find("NOT_INTERNET") == std::string::npos; }

bool AppUtils::IsPortrait() {
  ScreenOrientation orientation = Engine::Current().device().orientation;
  return orientation == ScreenOrientation::Portrait || orientation == ScreenOrientation::PortraitUpsideDown;
}

float AppUtils::ScreenTopCY() { return Engine::Current().device().safeArea.y; }

float AppUtils::ScreenBottomCY() {
  const Device& device = Engine::Current().device();
  // With a height of 2400, y 60 and a safe height of 2240, 100 pixels remain above; a safe area
  // reaching past the screen gives 0.
  const float above = static_cast<float>(device.screenHeight) - (device.safeArea.y + device.safeArea.height);
  return above > 0 ? above : 0;
}

void AppUtils::ProcessOpenAppstore() {
  RuntimeInstance::ProcessAsync(OpenLink([](const AppSettings& settings) {
    // Vector indexing is unchecked, so the size is tested first; the default list of four empty
    // links passes and opens nothing.
    if (settings.urlAppStoreList.size() < 2) throw std::out_of_range("AppUtils: urlAppStoreList has no entry 1");
    return settings.urlAppStoreList[1];
  }));
}

void AppUtils::ProcessOpenPrivacyPolicy() {
  RuntimeInstance::ProcessAsync(OpenLink([](const AppSettings& settings) { return settings.urlPrivacyPolicy; }));
}

void AppUtils::ProcessOpenTermsOfService() {
  RuntimeInstance::ProcessAsync(OpenLink([](const AppSettings& settings) { return settings.urlTermsOfService; }));
}

}  // namespace Velmora
