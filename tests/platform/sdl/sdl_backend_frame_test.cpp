#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/real_time_clock.h"
#include "platform/device/device.h"
#include "platform/scene/engine.h"
#include "platform/sdl/sdl_backend.h"
#include "tests/kit/scoped_env.h"
#include "tests/kit/test_services.h"

namespace {

// A landscape window shows the game in its centred portrait frame: the device's screen is the frame, and a
// click maps into it (origin bottom left of the frame), so the bars beside it reach nothing of the game.
TEST(SdlBackendFrameTest, ALandscapeWindowIsTheGamesFrameWithBarsBeside) {
  ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
  ManualRealTimeClock clock;
  SdlBackend::Options options;
  options.width = 1200;
  options.height = 700;
  options.fixedClock = &clock;
  std::string error;
  std::unique_ptr<SdlBackend> backend = SdlBackend::Open(options, error);
  if (!backend) GTEST_SKIP() << "no window without a display here: " << error;
  Engine engine(std::make_unique<ManualRealTimeClock>(), TestServices());
  backend->ApplyScreen(engine.device());
  EXPECT_EQ(engine.device().screenWidth, 525);
  EXPECT_EQ(engine.device().screenHeight, 700);
  EXPECT_EQ(backend->frame(), (PixelFrame{337, 0, 525, 700}));
  const Vec2 frameCorner = backend->WindowToScreen(337, 699);
  EXPECT_FLOAT_EQ(frameCorner.x, 0.5f);
  EXPECT_FLOAT_EQ(frameCorner.y, 0.5f);
  const Vec2 leftBar = backend->WindowToScreen(100, 350);
  EXPECT_LT(leftBar.x, 0) << "the bar left of the frame is outside the game's screen";
}

}  // namespace
