#include "platform/web/browser_main_loop.h"

#include <emscripten.h>

#include <utility>

namespace {

std::function<bool()>& Frame() {
  static std::function<bool()> frame;
  return frame;
}

void RunOneFrame() {
  if (!Frame()()) emscripten_cancel_main_loop();
}

}  // namespace

void RunBrowserMainLoop(std::function<bool()> frame) {
  Frame() = std::move(frame);
  // 0 frames per second: paced by requestAnimationFrame; no simulated infinite loop, main returns.
  emscripten_set_main_loop(RunOneFrame, 0, 0);
}
