#include "ui/quit_game.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device/device.h"
#include "platform/headless/headless_engine.h"
#include "platform/input/input_state.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/sim/android_device.h"
#include "tests/kit/test_services.h"

namespace {

TEST(QuitGameTest, BackKeySendsTheAppToTheBackgroundOrQuitsWhereThePlatformSaysSo) {
  const struct {
    bool backKeyQuitsApp;
    std::vector<std::string> javaCalls;
    bool quit;
  } cases[] = {{false, {"com.shiftstack.player.Player.currentActivity", "currentActivity.moveTaskToBack(true)"}, false},
               {true, {}, true}};
  for (const auto& c : cases) {
    EngineServices services = TestServices();
    auto android = std::make_unique<AndroidDevice>();
    AndroidDevice& phone = *android;
    services.javaBridge = std::move(android);
    HeadlessEngine headless{std::move(services)};
    Device& device = headless.engine().device();
    device.backKeyQuitsApp = c.backKeyQuitsApp;
    SceneObject::Create("Quit").AddComponent<QuitGame>();
    headless.Step(3);
    EXPECT_TRUE(phone.CallLog().empty());
    headless.engine().input().FeedBackKey();
    headless.Step(3);
    EXPECT_EQ(phone.CallLog(), c.javaCalls) << c.backKeyQuitsApp;
    EXPECT_EQ(device.quitRequested, c.quit) << c.backKeyQuitsApp;
  }
}

}  // namespace
