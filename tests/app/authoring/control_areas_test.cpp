/*
 * Starts the whole app afresh on four screen sizes and asks which button a tap near each corner of
 * every pressable button would reach, first on the menu and then with the pause popup open. The
 * screen and the tutorial setting are put in place before Start(), and the popup is reached by
 * pressing real controls in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/headless_app.h"
#include "app/runner/screen_controls.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/gui/button.h"
#include "platform/gui/event_system.h"
#include "platform/gui/ui_layout.h"
#include "platform/scene/scene.h"
#include "platform/storage/prefs_store.h"
#include "tests/kit/test_services.h"

namespace {

struct Screen {
  int width;
  int height;
};

// Every point of a control a finger can press presses that control: corners included, so no two controls
// share a piece of the screen (a tap in a corner of one never works the other).
void ExpectEachControlOwnsItsArea(HeadlessApp& app, const std::string& where) {
  Scene& scene = app.engine().scene();
  const Device& device = app.engine().device();
  int checked = 0;
  scene.ForEachComponent([&](SceneComponent& component) {
    auto* button = dynamic_cast<Button*>(&component);
    // This return, like the ASSERT below, leaves only the lambda, so the walk goes on to the next
    // component.
    if (!button || screen_controls::ReachOf(*button) != screen_controls::Reach::Pressable) return;
    const std::optional<UIRect> rect =
        ui_layout::ScreenRect(button->gameObject(), device.screenWidth, device.screenHeight);
    ASSERT_TRUE(rect);
    ++checked;
    // Keeps the points just inside the edges: a button from 100 to 180 is tapped at 102 and 178.
    constexpr float kInset = 2;
    const float left = rect->x + kInset;
    const float right = rect->x + rect->width - kInset;
    const float bottom = rect->y + kInset;
    const float top = rect->y + rect->height - kInset;
    for (const Vec2 point : {Vec2{left, bottom}, Vec2{right, bottom}, Vec2{left, top}, Vec2{right, top}}) {
      const Ref<Button> caught = EventSystem::ControlAt(scene, device, point);
      EXPECT_TRUE(caught.get() == button)
          << where << ": a tap at " << point.x << "," << point.y << " inside " << button->gameObject().name()
          << " works " << (caught ? caught->gameObject().name() : std::string("nothing"));
    }
  });
  // Stops a screen with no pressable buttons from passing unchecked.
  EXPECT_GE(checked, 3) << where;
}

TEST(ControlAreas, NoTwoControlsOfTheMenuOrThePausePopupShareAPieceOfTheScreen) {
  Log::SetStderrEnabled(false);
  for (const Screen screen : {Screen{1080, 1920}, Screen{1170, 2532}, Screen{720, 1280}, Screen{1536, 2048}}) {
    const std::string where = std::to_string(screen.width) + "x" + std::to_string(screen.height);
    HeadlessApp app(TestAssetRoot());
    app.engine().prefs().SetInt("Tutorial", 1);
    Device& device = app.engine().device();
    device.screenWidth = screen.width;
    device.screenHeight = screen.height;
    // The safe area is the full screen, so no notch moves the controls.
    device.safeArea = {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    app.Start();
    app.headless().RunSeconds(1);
    ExpectEachControlOwnsItsArea(app, where + " menu");
    for (const char* control : {"board_small", "start", "pause"}) {
      const Ref<Button> button = screen_controls::Find(control);
      ASSERT_TRUE(button) << control;
      ASSERT_EQ(screen_controls::Press(app.headless(), *button), screen_controls::Reach::Pressable) << control;
      // Each press gets three seconds to take effect, because the next control must already be
      // pressable.
      app.headless().RunSeconds(3);
    }
    ExpectEachControlOwnsItsArea(app, where + " pause popup");
  }
}

}  // namespace
