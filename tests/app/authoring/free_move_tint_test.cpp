#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/headless_app.h"
#include "app/runner/screen_controls.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/graphics/draw_list.h"
#include "platform/storage/prefs_store.h"
#include "tests/kit/test_services.h"

namespace {

struct Screen {
  int width;
  int height;
};

// The armed free move tints the whole screen, on both boards, from a short tablet to a tall phone: no band
// of the view is left untinted.
TEST(FreeMoveTint, CoversTheWholeScreenOfAnyShape) {
  Log::SetStderrEnabled(false);
  // The tint is a plain box (a sprite without art) a world unit square, in its own faint colour.
  const auto isTint = [](const DrawItem& item) {
    return item.kind == DrawItem::Kind::Sprite && item.art.empty() && item.color.a > 0 && item.color.a < 0.2f;
  };

  for (const Screen screen : {Screen{1080, 1920}, Screen{720, 1600}, Screen{1170, 2532}, Screen{1536, 2048}}) {
    for (const char* board : {"board_small", "board_large"}) {
      SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height) + " " + board);
      HeadlessApp app(TestAssetRoot());
      app.engine().prefs().SetInt("Tutorial", 1);
      Device& device = app.engine().device();
      device.screenWidth = screen.width;
      device.screenHeight = screen.height;
      device.safeArea = {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
      app.Start();
      app.headless().RunSeconds(1);
      for (const char* control : {board, "start", "booster3"}) {
        const Ref<Button> button = screen_controls::Find(control);
        ASSERT_TRUE(button) << control;
        ASSERT_EQ(screen_controls::Press(app.headless(), *button), screen_controls::Reach::Pressable) << control;
        app.headless().RunSeconds(3);
      }
      const std::vector<DrawItem> items = BuildDrawList(app.engine().scene(), device);
      const auto tint = std::find_if(items.begin(), items.end(), isTint);
      ASSERT_NE(tint, items.end()) << "the armed free move shows no tint";
      const float halfWidth = std::fabs(tint->pixelsPerUnit.x) / 2;
      const float halfHeight = std::fabs(tint->pixelsPerUnit.y) / 2;
      EXPECT_LE(tint->centre.x - halfWidth, 0.5f);
      EXPECT_GE(tint->centre.x + halfWidth, static_cast<float>(screen.width) - 0.5f);
      EXPECT_LE(tint->centre.y - halfHeight, 0.5f);
      EXPECT_GE(tint->centre.y + halfHeight, static_cast<float>(screen.height) - 0.5f);
    }
  }
}

}  // namespace
