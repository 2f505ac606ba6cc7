#pragma once

// The page's Screen Wake Lock: taken (true) or let go (false). Where the browser has none, or refuses it
// (a page not shown, a battery saver), nothing happens and the game goes on.
void HoldBrowserScreenWake(bool awake);
