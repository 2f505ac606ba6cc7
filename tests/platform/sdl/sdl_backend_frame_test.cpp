#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/device/device.h"
#include "platform/scene/engine.h"
#include "platform/sdl/sdl_backend.h"
#include "tests/kit/scoped_env.h"
#include "tests/platform/sdl/dummy_window.h"

namespace {

// A landscape window shows the game in its centred portrait frame: the device's screen is the frame, and a
// click maps into it (origin bottom left of the frame), so the bars beside it reach nothing of the game.
TEST(SdlBackendFrameTest, ALandscapeWindowIsTheGamesFrameWithBarsBeside) {
  DummyWindow window{1200, 700};
  if (!window.backend) GTEST_SKIP() << "no window without a display here: " << window.error;
  SdlBackend* backend = window.backend.get();
  Engine& engine = window.engine;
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

// The window takes no typed text: its input method gets an empty compose table rather than parsing the
// locale's at every start, unless the user named a table of their own.
TEST(SdlBackendFrameTest, OpeningTheWindowLeavesTheComposeTableEmptyUnlessTheUserChoseOne) {
  struct Case {
    std::optional<std::string> before;
    std::string after;
  };
  for (const Case& c : {Case{std::nullopt, "/dev/null"}, Case{"/home/player/.XCompose", "/home/player/.XCompose"}}) {
    SCOPED_TRACE(c.after);
    ScopedEnv compose("XCOMPOSEFILE", c.before);
    DummyWindow window;
    if (!window.backend) GTEST_SKIP() << "no window without a display here: " << window.error;
    const char* value = std::getenv("XCOMPOSEFILE");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value, c.after);
  }
}

}  // namespace
