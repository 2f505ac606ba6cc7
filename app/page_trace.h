#pragma once

#include <optional>
#include <string>

#include "platform/device/portrait_frame.h"

class AdOverlay;

// The page's trace, asked for with `?trace` in its address: a JSON line each time what the player sees
// changes, so that a browser test can follow a game touch by touch. The line is {"trace":{…}}: the game's
// report (as the runner's `dump` gives it), whether the game waits for the player (as the runner's `settle`
// asks), the controls a finger can press now by name with their
// centres, where the board's cells lie, and the ad page shown over the game; positions are screen pixels
// from the top-left corner, as the browser counts them (the game's frame on the page included).
class PageTrace {
 public:
  // `ads` may be null: then no ad page is reported.
  explicit PageTrace(const AdOverlay* ads);

  // The line to print, when something changed since the last one; `frame` is where the game's screen
  // stands on the page.
  std::optional<std::string> Next(const PixelFrame& frame);

 private:
  const AdOverlay* ads_;
  std::string last_;
};
