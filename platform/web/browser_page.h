#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/device/safe_insets.h"
#include "platform/web/page_events.h"

// The page's own events in the browser: visibilitychange (hidden, shown), pagehide (closing), and the
// back gesture: the browser's back (a history entry is kept ahead of it) or the Escape key. Each reaches
// the listener on the main thread, between frames.
class BrowserPage {
 public:
  static void Listen(std::function<void(PageEvent)> listener);

  // The value of a parameter of the page's address (`?name=value`; empty for a bare `?name`), none when
  // the address has no such parameter. `name` is letters, digits and '_' only.
  static std::optional<std::string> AddressParameter(const std::string& name);

  // The page's safe-area insets (env(safe-area-inset-*), which the page's viewport-fit=cover lets reach
  // into the notch and the home bar) in CSS pixels, the canvas's window points.
  static SafeInsets SafeAreaInsets();
};
