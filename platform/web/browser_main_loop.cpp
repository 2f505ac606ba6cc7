#include "platform/web/browser_main_loop.h"

#include <emscripten.h>

#include <utility>

namespace {

constexpr int kIdleMilliseconds = 100;

std::function<bool()>& Frame() {
  static std::function<bool()> frame;
  return frame;
}

bool& Idle() {
  static bool idle = false;
  return idle;
}

void RunOneFrame() {
  if (!Frame()()) emscripten_cancel_main_loop();
}

// Caught on the way down, ahead of the handlers that queue the input for the next frame.
// clang-format off
EM_JS(void, shiftstack_main_loop_listen, (), {
  ['touchstart', 'touchmove', 'pointerdown', 'pointermove', 'keydown', 'wheel'].forEach(function(type) {
    window.addEventListener(type, function() { _shiftstack_main_loop_wake(); }, {capture: true, passive: true});
  });
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void shiftstack_main_loop_wake() { SetBrowserMainLoopIdle(false); }

void RunBrowserMainLoop(std::function<bool()> frame) {
  Frame() = std::move(frame);
  // 0 frames per second: paced by requestAnimationFrame; no simulated infinite loop, main returns.
  emscripten_set_main_loop(RunOneFrame, 0, 0);
  shiftstack_main_loop_listen();
}

void SetBrowserMainLoopIdle(bool idle) {
  if (Idle() == idle || !Frame()) return;
  Idle() = idle;
  if (idle) {
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, kIdleMilliseconds);
  } else {
    emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
  }
}

bool BrowserMainLoopIdle() { return Idle(); }
