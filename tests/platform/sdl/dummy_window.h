#pragma once

#include <memory>
#include <string>

#include "platform/core/real_time_clock.h"
#include "platform/scene/engine.h"
#include "platform/sdl/sdl_backend.h"
#include "tests/kit/scoped_env.h"
#include "tests/kit/test_services.h"

// The SDL backend's window under the dummy video driver, which needs no display and loads no GL library
// (whose memory outlives the test), on a fixed clock, with an engine to feed. `backend` is none, and
// `error` says why, where SDL cannot open a window here.
struct DummyWindow {
  explicit DummyWindow(int width = 64, int height = 64) {
    SdlBackend::Options options;
    options.width = width;
    options.height = height;
    options.fixedClock = &clock;
    backend = SdlBackend::Open(options, error);
  }

  ScopedEnv driver{"SDL_VIDEODRIVER", "dummy"};
  ManualRealTimeClock clock;
  std::string error;
  std::unique_ptr<SdlBackend> backend;
  Engine engine{std::make_unique<ManualRealTimeClock>(), TestServices()};
};
