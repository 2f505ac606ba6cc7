#pragma once

#include <cstdint>

// One vibration of `milliseconds` through the browser's navigator.vibrate; nothing where it has none.
void VibrateInBrowser(std::int64_t milliseconds);
