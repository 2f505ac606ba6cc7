#include "app/runner/screen_controls.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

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

// The board reads the raw pointer, so a press on a control over a block would also pick the block: the
// in-game controls stand clear of the board on either board and either screen shape.
TEST(ScreenControlsTest, InGameControlsStandClearOfTheBoard) {
  struct Case {
    const char* board;
    int width;
    int height;
  };
  for (const Case& c : {Case{"board_small", 1080, 2340}, Case{"board_large", 1080, 2340},
                        Case{"board_small", 1536, 2048}, Case{"board_large", 1536, 2048}}) {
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

    const Camera* camera = Camera::main();
    const Vec3 low = camera->WorldToScreenPoint({-0.5f, -0.5f, 0});
    const Vec3 high = camera->WorldToScreenPoint({static_cast<float>(PlayingController::gridWidth) - 0.5f,
                                                  static_cast<float>(PlayingController::gridHeight) - 0.5f, 0});
    const UIRect board{low.x, low.y, high.x - low.x, high.y - low.y};
    int controls = 0;
    app.engine().scene().ForEachComponent([&](SceneComponent& component) {
      auto* button = dynamic_cast<Button*>(&component);
      if (!button || screen_controls::ReachOf(*button) == screen_controls::Reach::Hidden) return;
      ++controls;
      const std::optional<UIRect> rect = ui_layout::ScreenRect(button->gameObject(), c.width, c.height);
      ASSERT_TRUE(rect);
      EXPECT_FALSE(Overlap(*rect, board)) << button->gameObject().name();
    });
    EXPECT_GE(controls, 5) << "pause, replay and the three boosters show";
    Log::SetStderrEnabled(true);
  }
}

}  // namespace
