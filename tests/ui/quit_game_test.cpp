#include "ui/quit_game.h"

#include <gtest/gtest.h>

#include "platform/device/device.h"
#include "platform/headless/headless_engine.h"
#include "platform/input/input_state.h"
#include "platform/scene/scene_object.h"

namespace {

TEST(QuitGameTest, BackKeySendsTheAppToTheBackgroundOrQuitsWhereThePlatformSaysSo) {
  const struct {
    bool backKeyQuitsApp;
    int movedToBackground;
    bool quit;
  } cases[] = {{false, 1, false}, {true, 0, true}};
  for (const auto& c : cases) {
    HeadlessEngine headless;
    Device& device = headless.engine().device();
    device.backKeyQuitsApp = c.backKeyQuitsApp;
    SceneObject::Create("Quit").AddComponent<QuitGame>();
    headless.Step(3);
    EXPECT_EQ(device.movedToBackgroundCount, 0);
    headless.engine().input().FeedBackKey();
    headless.Step(3);
    EXPECT_EQ(device.movedToBackgroundCount, c.movedToBackground) << c.backKeyQuitsApp;
    EXPECT_EQ(device.quitRequested, c.quit) << c.backKeyQuitsApp;
  }
}

}  // namespace
