#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "platform/core/real_time_clock.h"
#include "platform/scene/engine.h"
#include "platform/sdl/sdl_backend.h"
#include "tests/kit/scoped_env.h"
#include "tests/kit/temp_dir.h"
#include "tests/kit/test_services.h"

namespace {

// A screenshot is written after the frames its delay asks for; a delay past any frame count (or none
// that is a number) still schedules a frame an integer can hold, rather than overflowing into one.
TEST(SdlBackendScreenshotTest, ADelayOfAnySizeSchedulesAFrameWithoutOverflow) {
  ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
  struct Case {
    const char* what;
    double after;
    bool written;
  };
  const Case cases[] = {
      {"now", 0, true},
      {"two frames on", 2 * SdlBackend::kFrameSeconds, true},
      {"2e17 seconds", 2e17, false},
      {"for ever", std::numeric_limits<double>::infinity(), false},
      {"a negative delay is now", -5, true},
      {"no number is now", std::nan(""), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ManualRealTimeClock clock;
    SdlBackend::Options options;
    options.width = 64;
    options.height = 64;
    options.fixedClock = &clock;
    std::string error;
    std::unique_ptr<SdlBackend> backend = SdlBackend::Open(options, error);
    if (!backend) GTEST_SKIP() << "no window without a display here: " << error;
    Engine engine(std::make_unique<ManualRealTimeClock>(), TestServices());
    TempDir dir;
    const std::filesystem::path shot = dir.path() / "shot.png";
    backend->ScheduleScreenshot(shot, c.after);
    for (int frame = 0; frame < 3; ++frame) backend->EndFrame(engine);
    EXPECT_EQ(std::filesystem::exists(shot), c.written);
  }
}

}  // namespace
