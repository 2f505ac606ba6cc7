#pragma once

#include <functional>

// Touches the browser takes back from the page (touchcancel: a gesture of the system's own, an alert over
// the page): `cancelled` runs on the main thread before the page's own touch handlers see the event.
void ListenForCancelledTouches(std::function<void()> cancelled);
