/*
 * Checks that windows wider than 3:4 get a centred 3:4 frame, while narrower ones are filled
 * whole.
 */
#include "platform/device/portrait_frame.h"

#include <gtest/gtest.h>

namespace {

TEST(PortraitFrameTest, AWindowWiderThanATabletShowsTheGameInACentredFrame) {
  struct Case {
    const char* what;
    int width;
    int height;
    PixelFrame frame;
  };
  // At 1200 by 700 the width is 700 * 3 / 4 = 525 and the left edge (1200 - 525) / 2 = 337.5, cut
  // to 337.
  for (const Case& c : {
           Case{"the default window", 540, 960, {0, 0, 540, 960}},
           Case{"a tall phone", 1080, 2340, {0, 0, 1080, 2340}},
           Case{"a tablet, exactly 3:4", 768, 1024, {0, 0, 768, 1024}},
           Case{"a landscape window", 1200, 700, {337, 0, 525, 700}},
           Case{"a square window", 300, 300, {37, 0, 225, 300}},
           Case{"a 5:4 display, fullscreen", 1280, 1024, {256, 0, 768, 1024}},
           Case{"a landscape phone", 844, 390, {275, 0, 293, 390}},
           Case{"a window without a size (minimised)", 0, 0, {0, 0, 0, 0}},
       }) {
    EXPECT_EQ(PortraitFrame(c.width, c.height), c.frame) << c.what;
  }
}

}  // namespace
