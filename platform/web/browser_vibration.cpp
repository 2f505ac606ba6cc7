/*
 * Passes one vibration request to navigator.vibrate, and does nothing where the browser lacks it
 * or the call throws.
 */
#include "platform/web/browser_vibration.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(void, shiftstack_vibrate, (double milliseconds), {
  if (typeof navigator.vibrate !== 'function') return;
  try { navigator.vibrate(milliseconds); } catch (error) {}
});
// clang-format on

}  // namespace

void VibrateInBrowser(std::int64_t milliseconds) { shiftstack_vibrate(static_cast<double>(milliseconds)); }
