#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math_types.h"
#include "platform/device/screen_wake.h"

enum class NetworkReachability {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

struct ScreenRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
};

// The device and its screen as the platform reports them. Headless and desktop fill in the values;
// tests change them freely.
class Device {
 public:
  Device();

  int screenWidth = 1080;
  int screenHeight = 2340;
  float dpi = 420;
  ScreenRect safeArea{0, 0, 1080, 2340};
  // Display cutouts (notches, camera holes) in screen pixels, when the platform reports them.
  std::vector<ScreenRect> cutouts;
  ScreenOrientation orientation = ScreenOrientation::Portrait;
  int sleepTimeout = -2;  // the system setting
  NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  // The system asks apps for less motion (the browser's prefers-reduced-motion).
  bool prefersReducedMotion = false;
  // Desktop: the back key (Escape) steps back through the game's screens and, from the menu, offers to
  // end the app. Otherwise (Android) it sends the app to the background through the Java bridge.
  bool backKeyQuitsApp = false;

  // Local wall-clock time as seconds since 1970-01-01 00:00:00 local time: the start value plus the
  // real time that has passed since the engine started.
  std::int64_t localStartSeconds = 0;
  double LocalNowSeconds() const;

  // The screen kept awake while a game is in play; the backend gives it the device's lock.
  ScreenWake screenWake;

  // Opening a link; the backend decides how (desktop: a browser without a shell, headless: recorded).
  std::function<void(const std::string& url)> urlOpener;
  void OpenURL(const std::string& url) const;

  // The app was asked to end (the back key where it does not go to the background); the backend's loop stops.
  bool quitRequested = false;
};
