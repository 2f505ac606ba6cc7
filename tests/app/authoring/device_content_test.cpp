#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_app.h"
#include "platform/device/device.h"
#include "platform/gui/button.h"
#include "platform/gui/rect_transform.h"
#include "platform/scene/scene_object.h"
#include "platform/sim/android_device.h"
#include "tests/kit/test_services.h"

namespace {

// The program's own scene, on a phone whose screen and back key the test chooses.
class DeviceContentTest : public ::testing::Test {
 protected:
  // The headless program's own phone: the simulated Android device.
  DeviceContentTest() : app(TestAssetRoot()), phone(&dynamic_cast<AndroidDevice&>(app.engine().javaBridge())) {}
  void Start() {
    app.Start();
    app.headless().Step(2);
  }

  HeadlessApp app;
  AndroidDevice* phone;
};

TEST_F(DeviceContentTest, BackKeySendsThePhoneAppToTheBackgroundAndAsksTheDesktopAppBeforeItEnds) {
  Start();
  app.headless().PressBackKey();
  app.headless().Step(2);
  const std::vector<std::string> calls = phone->CallLog();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "currentActivity.moveTaskToBack(true)"), 1);
  EXPECT_FALSE(app.engine().device().quitRequested);

  // The menu the app starts on asks first; only its quit button ends the app.
  app.engine().device().backKeyQuitsApp = true;
  app.headless().PressBackKey();
  app.headless().Step(2);
  EXPECT_FALSE(app.engine().device().quitRequested);
  const SceneObject question = SceneObject::FindByName("QuitPopup");
  ASSERT_TRUE(question.activeInHierarchy());
  ASSERT_TRUE(question.Find("quit").GetComponent<Button>()->Click());
  EXPECT_TRUE(app.engine().device().quitRequested);
  EXPECT_EQ(phone->CallLog().size(), calls.size());
}

// A notch of 90 pixels on a long phone: the game's controls are inset by it and the long phone's extra 20
// at each end (in panel units, half of that), and by the banner's room at the bottom.
TEST_F(DeviceContentTest, GameControlsKeepClearOfTheNotch) {
  Device& device = app.engine().device();
  device.screenWidth = 1080;
  device.screenHeight = 2340;
  device.safeArea = {0, 0, 1080, 2250};
  Start();
  const Ref<RectTransform> panel = SceneObject::FindByName("GameUI").GetComponent<RectTransform>();
  ASSERT_TRUE(panel);
  EXPECT_FLOAT_EQ(panel->offsetMax().y, -55);
  EXPECT_FLOAT_EQ(panel->offsetMin().y, 55 + 180);
  EXPECT_FLOAT_EQ(panel->offsetMax().x, 0);
  EXPECT_FLOAT_EQ(panel->offsetMin().x, 0);
}

}  // namespace
