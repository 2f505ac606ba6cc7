#pragma once

#include <functional>

// Hands the frame loop to the browser: `frame` runs once per animation frame of the page, and the call
// returns at once, so nothing blocks the page. `frame` returns false to stop.
void RunBrowserMainLoop(std::function<bool()> frame);

// While the page is idle the frames run on a timer a tenth of a second apart instead of on every animation
// frame, which leaves the page next to nothing to do; a touch, a click or a key brings the animation frames
// back at once, before the frame that reads it.
void SetBrowserMainLoopIdle(bool idle);
bool BrowserMainLoopIdle();
