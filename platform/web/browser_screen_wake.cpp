#include "platform/web/browser_screen_wake.h"

#include <emscripten.h>

namespace {

// The request answers later: a release asked for before it answered lets go of what it brings.
// clang-format off
EM_JS(void, shiftstack_screen_wake, (int awake), {
  var state = Module.shiftstackScreenWake || (Module.shiftstackScreenWake = {wanted: false, sentinel: null});
  state.wanted = awake !== 0;
  if (!state.wanted) {
    if (state.sentinel) state.sentinel.release().catch(function() {});
    state.sentinel = null;
    return;
  }
  if (state.sentinel || !navigator.wakeLock || typeof navigator.wakeLock.request !== 'function') return;
  try {
    navigator.wakeLock.request('screen').then(function(sentinel) {
      if (!state.wanted || state.sentinel) {
        sentinel.release().catch(function() {});
        return;
      }
      state.sentinel = sentinel;
      // The browser lets go of it on its own when the page hides.
      sentinel.addEventListener('release', function() {
        if (state.sentinel === sentinel) state.sentinel = null;
      });
    }).catch(function() {});
  } catch (error) {}
});
// clang-format on

}  // namespace

void HoldBrowserScreenWake(bool awake) { shiftstack_screen_wake(awake ? 1 : 0); }
