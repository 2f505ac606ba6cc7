#pragma once

#include <functional>

#include "platform/web/page_events.h"

// The page's own events in the browser: visibilitychange (hidden, shown), pagehide (closing), and the
// back gesture: the browser's back (a history entry is kept ahead of it) or the Escape key. Each reaches
// the listener on the main thread, between frames.
class BrowserPage {
 public:
  static void Listen(std::function<void(PageEvent)> listener);
};
