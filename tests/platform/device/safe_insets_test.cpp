/*
 * Checks the part of the game frame left clear by the window's insets, measured from the frame's
 * bottom left.
 */
#include "platform/device/safe_insets.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  const char* what;
  PixelFrame frame;
  SafeInsets insets;
  int windowWidth;
  int windowHeight;
  ScreenRect safe;
};

// Insets are listed top, right, bottom, left. They count from the window's edges, so a left inset
// of 150 cuts only 50 from a frame starting at 100. With top 141 and bottom 102, a height of 2532
// leaves 2289.
TEST(SafeInsets, TheSafeAreaIsTheFrameClearOfTheWindowsInsetsFromItsBottomLeft) {
  // clang-format off
  const Case cases[] = {
      {"no insets: the whole frame", {0, 0, 1170, 2532}, {}, 1170, 2532, {0, 0, 1170, 2532}},
      {"a notch and a home bar", {0, 0, 1170, 2532}, {141, 0, 102, 0}, 1170, 2532, {0, 102, 1170, 2289}},
      {"landscape: side insets beside a centred frame miss it", {800, 0, 932, 1170}, {0, 141, 63, 141}, 2532, 1170,
       {0, 63, 932, 1107}},
      {"landscape: a wide inset reaches into the frame", {100, 0, 600, 1000}, {0, 0, 0, 150}, 800, 1000,
       {50, 0, 550, 1000}},
      {"insets beyond the frame leave nothing, never less", {0, 0, 100, 100}, {80, 0, 80, 0}, 100, 100,
       {0, 20, 100, 0}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ScreenRect safe = SafeAreaInFrame(c.frame, c.insets, c.windowWidth, c.windowHeight);
    EXPECT_FLOAT_EQ(safe.x, c.safe.x);
    EXPECT_FLOAT_EQ(safe.y, c.safe.y);
    EXPECT_FLOAT_EQ(safe.width, c.safe.width);
    EXPECT_FLOAT_EQ(safe.height, c.safe.height);
  }
}

}  // namespace
