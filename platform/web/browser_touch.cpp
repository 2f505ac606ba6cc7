#include "platform/web/browser_touch.h"

#include <emscripten.h>

#include <utility>

namespace {

std::function<void()>& Cancelled() {
  static std::function<void()> cancelled;
  return cancelled;
}

// Caught on the way down to the canvas, ahead of SDL's handler, which lifts the touches. That handler
// cancels every touch event it gets, and the browser reports cancelling a touchcancel (which cannot be
// cancelled) as an error on the console: it gets the same touches as a touchend instead.
// clang-format off
EM_JS(void, shiftstack_touch_listen, (), {
  window.addEventListener('touchcancel', function(event) {
    _shiftstack_touch_cancelled();
    if (event.target === window || event.target === document) return;
    event.stopImmediatePropagation();
    event.target.dispatchEvent(new TouchEvent('touchend', {
      bubbles: true, cancelable: true, touches: Array.from(event.touches),
      targetTouches: Array.from(event.targetTouches), changedTouches: Array.from(event.changedTouches),
    }));
  }, {capture: true});
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void shiftstack_touch_cancelled() {
  if (Cancelled()) Cancelled()();
}

void ListenForCancelledTouches(std::function<void()> cancelled) {
  const bool first = !Cancelled();
  Cancelled() = std::move(cancelled);
  if (first) shiftstack_touch_listen();
}
