#include <gtest/gtest.h>

#include <string>

#include "app/headless_app.h"
#include "app/runner/screen_controls.h"
#include "platform/core/log.h"
#include "platform/gui/ui_image.h"
#include "platform/scene/engine.h"
#include "platform/storage/prefs_store.h"
#include "tests/kit/temp_dir.h"
#include "tests/kit/test_services.h"
#include "ui/device_switch_button.h"
#include "ui/popup_controller.h"

namespace {

struct SwitchCase {
  const char* button;
  const char* component;
  const char* key;
  const char* iconOn;
  const char* iconOff;
};

constexpr SwitchCase kSwitches[] = {
    {"vibration", "VibrationSwitch", "Vibration", "icon_vibration_on", "icon_vibration_off"},
    {"awake", "AwakeSwitch", "KeepScreenAwake", "icon_awake_on", "icon_awake_off"},
};

void Press(HeadlessApp& app, const char* name) {
  const auto control = screen_controls::Find(name);
  ASSERT_TRUE(control) << name;
  ASSERT_EQ(screen_controls::Press(app.headless(), *control), screen_controls::Reach::Pressable) << name;
  app.headless().Step();
}

// Every icon of the switch, on the menu and in the pause popup alike.
void ExpectIcons(const SwitchCase& c, bool on) {
  const DeviceSwitchButton& control = *SceneObject::FindByName(c.component).GetComponent<DeviceSwitchButton>();
  ASSERT_EQ(control.icons.size(), 2u) << "the menu's and the pause popup's";
  for (const Ref<UIImage>& icon : control.icons) EXPECT_EQ(icon->sprite.name(), on ? c.iconOn : c.iconOff);
}

// Each switch is on until pressed on the menu; pressed, it is off on every screen and stays off at the
// next launch; pressed in the pause popup, it is on again.
TEST(DeviceSwitchesContentTest, EachSwitchTurnsOverOnEveryScreenAndIsKept) {
  Log::SetStderrEnabled(false);
  TempDir folder;
  const std::filesystem::path prefs = folder.path() / "prefs.db";
  for (const SwitchCase& c : kSwitches) {
    SCOPED_TRACE(c.button);
    {
      HeadlessApp app(TestAssetRoot(), HeadlessApp::Options{.prefsFile = prefs});
      app.Start();
      app.headless().Step(2);
      ExpectIcons(c, true);
      Press(app, c.button);
      ExpectIcons(c, false);
      EXPECT_EQ(app.engine().prefs().GetInt(c.key, -1), 0);
    }
    HeadlessApp app(TestAssetRoot(), HeadlessApp::Options{.prefsFile = prefs});
    app.Start();
    app.headless().Step(2);
    ExpectIcons(c, false);
    PopupController::instance->OnEventStart();
    app.headless().RunSeconds(3);
    PopupController::instance->OnEventPause(true);
    app.headless().Step(2);
    Press(app, c.button);
    ExpectIcons(c, true);
    EXPECT_EQ(app.engine().prefs().GetInt(c.key, -1), 1);
  }
  Log::SetStderrEnabled(true);
}

}  // namespace
