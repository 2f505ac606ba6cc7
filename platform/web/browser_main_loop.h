#pragma once

#include <functional>

// Hands the frame loop to the browser: `frame` runs once per animation frame of the page, and the call
// returns at once, so nothing blocks the page. `frame` returns false to stop.
void RunBrowserMainLoop(std::function<bool()> frame);
