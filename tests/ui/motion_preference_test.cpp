/*
 * Checks that reduced motion follows the device's flag until the menu switch is pressed, after
 * which the value stored under ReducedMotion decides. One game serves both passes, so each pass
 * first deletes the key the last one stored.
 */
#include "ui/motion_preference.h"

#include <gtest/gtest.h>

#include "platform/device/device.h"
#include "platform/scene/engine.h"
#include "platform/storage/prefs_store.h"
#include "tests/kit/game_fixture.h"
#include "ui/motion_switch.h"

namespace {

// The system's wish decides until the player chooses on the menu; the choice is kept and then decides.
TEST(MotionPreferenceTest, TheSystemsWishHoldsUntilThePlayerChooses) {
  GameFixture game;
  Engine& engine = Engine::Current();
  MotionSwitch& control = *SceneObject::FindByName("MotionSwitch").GetComponent<MotionSwitch>();
  ASSERT_FALSE(control.icons.empty());
  for (const bool systemWish : {false, true}) {
    SCOPED_TRACE(systemWish);
    engine.prefs().DeleteKey("ReducedMotion");
    engine.device().prefersReducedMotion = systemWish;
    EXPECT_EQ(MotionPreference::Reduced(), systemWish);
    EXPECT_FLOAT_EQ(MotionPreference::Share(0.25f), systemWish ? 0.25f : 1.0f);
    control.ShowState();
    for (const Ref<UIImage>& icon : control.icons) {
      EXPECT_EQ(icon->sprite, systemWish ? control.motionOff : control.motionOn);
    }

    // The press stores the opposite of the state in force: 1 when the system wished for full
    // motion, 0 when it wished for less. It also redraws the icons, with no second ShowState.
    control.OnEventMotion();
    EXPECT_EQ(MotionPreference::Reduced(), !systemWish) << "the player's choice wins";
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(engine.prefs().GetInt("ReducedMotion", -1), systemWish ? 0 : 1) << "and is kept";
    for (const Ref<UIImage>& icon : control.icons) {
      EXPECT_EQ(icon->sprite, systemWish ? control.motionOn : control.motionOff);
    }
    engine.device().prefersReducedMotion = !engine.device().prefersReducedMotion;
    EXPECT_EQ(MotionPreference::Reduced(), !systemWish) << "whatever the system says after";
  }
}

}  // namespace
