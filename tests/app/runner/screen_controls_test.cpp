#include "app/runner/screen_controls.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ad_overlay.h"
#include "app/headless_app.h"
#include "game/playing_controller.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/graphics/camera.h"
#include "platform/gui/ui_layout.h"
#include "platform/scene/scene.h"
#include "platform/storage/prefs_store.h"
#include "tests/kit/test_services.h"

namespace {

bool Overlap(const UIRect& a, const UIRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const UIRect& inner, const UIRect& outer) {
  constexpr float kSlack = 0.5f;
  return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
         inner.x + inner.width <= outer.x + outer.width + kSlack &&
         inner.y + inner.height <= outer.y + outer.height + kSlack;
}

// The board reads the raw pointer, so a press on a control over a block would also pick the block: the
// in-game controls stand clear of the board. Nothing the player must see or press lies under the banner or
// off the screen, on either board and every screen shape the game is shown in: phones of 9:19.5 and 9:16,
// a 3:4 tablet, the desktop window's default, and the portrait frames of a landscape and a square window.
TEST(ScreenControlsTest, InGameControlsStandClearOfTheBoardAndTheBanner) {
  struct Case {
    const char* board;
    int width;
    int height;
  };
  std::vector<Case> cases;
  for (const char* board : {"board_small", "board_large"}) {
    for (const auto& [width, height] : {std::pair{1080, 2340}, std::pair{1080, 1920}, std::pair{1536, 2048},
                                        std::pair{540, 960}, std::pair{525, 700}, std::pair{225, 300}}) {
      cases.push_back({board, width, height});
    }
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.board) + " on " + std::to_string(c.width) + "x" + std::to_string(c.height));
    Log::SetStderrEnabled(false);
    HeadlessApp app(TestAssetRoot());
    app.engine().prefs().SetInt("Tutorial", 1);
    Device& device = app.engine().device();
    device.screenWidth = c.width;
    device.screenHeight = c.height;
    device.safeArea = {0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
    app.Start();
    HeadlessEngine& headless = app.headless();
    headless.Step();
    for (const char* name : {c.board, "start"}) {
      ASSERT_EQ(screen_controls::Press(headless, *screen_controls::Find(name)), screen_controls::Reach::Pressable)
          << name;
    }
    headless.RunSeconds(3);
    ASSERT_EQ(PlayingController::instance->currentGameState, GameState::PLAY);

    const UIRect screen{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
    const UIRect banner = AdOverlay::BannerRect(c.width, c.height);
    const Camera* camera = Camera::main();
    // The board's frame and the preview row under it.
    const Vec3 low = camera->WorldToScreenPoint({-0.74f, -2.05f, 0});
    const Vec3 high = camera->WorldToScreenPoint({static_cast<float>(PlayingController::gridWidth) - 0.26f,
                                                  static_cast<float>(PlayingController::gridHeight) - 0.26f, 0});
    const UIRect board{low.x, low.y, high.x - low.x, high.y - low.y};
    EXPECT_TRUE(Inside(board, screen)) << "the board leaves the screen";
    EXPECT_FALSE(Overlap(board, banner)) << "the board lies under the banner";
    int controls = 0;
    app.engine().scene().ForEachComponent([&](SceneComponent& component) {
      auto* button = dynamic_cast<Button*>(&component);
      if (!button || screen_controls::ReachOf(*button) == screen_controls::Reach::Hidden) return;
      ++controls;
      const std::optional<UIRect> rect = ui_layout::ScreenRect(button->gameObject(), c.width, c.height);
      ASSERT_TRUE(rect);
      const std::string& name = button->gameObject().name();
      EXPECT_FALSE(Overlap(*rect, board)) << name << " lies over the board";
      EXPECT_FALSE(Overlap(*rect, banner)) << name << " lies under the banner";
      EXPECT_TRUE(Inside(*rect, screen)) << name << " leaves the screen";
    });
    EXPECT_GE(controls, 5) << "pause, replay and the three boosters show";
    Log::SetStderrEnabled(true);
  }
}

}  // namespace
