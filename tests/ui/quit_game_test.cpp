/*
 * Drives the back key through a headless engine and checks what QuitGame does with it. The fixture
 * fills backSteps with four inactive screens; a test switches some on, presses the key and lets a
 * frame run. It then reads which buttons were pressed, whether the quit popup is active and which
 * calls reached the Java bridge. The device's backKeyQuitsApp picks the behaviour: the phone test
 * leaves it as the services set it up, the desktop tests turn it on before the key.
 */
#include "ui/quit_game.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/device/device.h"
#include "platform/gui/button.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/sim/android_device.h"
#include "tests/kit/test_services.h"

namespace {

// Three screens stacked as the game's are, each with the button the back key presses on it, over a menu
// that asks whether to quit; presses are counted per screen.
class QuitGameTest : public ::testing::Test {
 protected:
  QuitGameTest() : headless(Services()) {
    quit = SceneObject::Create("Quit").AddComponent<QuitGame>();
    quit->quitPopup = SceneObject::Create("QuitPopup");
    quit->quitPopup.SetActive(false);
    for (const char* name : {"Top", "Middle", "Menu", "Bottom"}) {
      SceneObject screen = SceneObject::Create(name);
      Ref<Button> button;
      // Menu keeps an empty button. That is what sets the step that asks apart from the steps that
      // press: with steps 2 and 3 shown, the popup opens and Bottom is not pressed.
      if (std::string(name) != "Menu") {
        button = SceneObject::Create(std::string(name) + "Button", screen).AddComponent<Button>();
        button->AddListener([this, name] { pressed.push_back(name); });
      }
      screen.SetActive(false);
      // Steps go in from the top down, so index 0 is Top and index 3 is Bottom, and among the
      // shown screens the lowest index gets the key. The numbers in the test cases depend on this
      // order.
      quit->backSteps.push_back({screen, button});
    }
    headless.Step(2);
  }
  EngineServices Services() {
    EngineServices services = TestServices();
    auto android = std::make_unique<AndroidDevice>();
    // The plain pointer is taken before the unique_ptr moves into the services, since android is
    // empty afterwards. The services own the device; phone only looks at it.
    phone = android.get();
    services.javaBridge = std::move(android);
    return services;
  }
  void Show(int step, bool shown = true) { quit->backSteps[static_cast<std::size_t>(step)].screen.SetActive(shown); }
  void Back() {
    headless.PressBackKey();
    headless.Step(1);
  }
  Device& device() { return headless.engine().device(); }

  // Must stay declared above headless: building headless calls Services(), which sets phone, and
  // an initializer that ran later would put it back to null.
  AndroidDevice* phone = nullptr;
  HeadlessEngine headless;
  Ref<QuitGame> quit;
  std::vector<std::string> pressed;
};

TEST_F(QuitGameTest, OnThePhoneTheBackKeySendsTheAppToTheBackgroundWhateverShows) {
  Show(0);
  Show(2);
  Back();
  EXPECT_EQ(phone->CallLog(), (std::vector<std::string>{"com.shiftstack.player.Player.currentActivity",
                                                        "currentActivity.moveTaskToBack(true)"}));
  EXPECT_TRUE(pressed.empty());
  EXPECT_FALSE(quit->quitPopup.activeSelf());
  EXPECT_FALSE(device().quitRequested);
}

TEST_F(QuitGameTest, OnTheDesktopTheTopmostScreenShownTakesTheKey) {
  device().backKeyQuitsApp = true;
  struct Case {
    const char* what;
    std::vector<int> shown;
    std::vector<std::string> pressed;
    bool asked;
  };
  const Case cases[] = {
      {"nothing shows", {}, {}, false},
      {"the bottom screen", {3}, {"Bottom"}, false},
      {"two screens: the upper one", {1, 3}, {"Middle"}, false},
      {"every screen: the top one", {0, 1, 2, 3}, {"Top"}, false},
      {"the menu over the bottom screen asks", {2, 3}, {}, true},
      {"a popup over the menu", {1, 2}, {"Middle"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The four screens are hidden first, so that a case does not inherit those the case before it
    // left shown.
    for (int step = 0; step < 4; ++step) Show(step, false);
    for (int step : c.shown) Show(step);
    quit->quitPopup.SetActive(false);
    pressed.clear();
    Back();
    EXPECT_EQ(pressed, c.pressed);
    EXPECT_EQ(quit->quitPopup.activeSelf(), c.asked);
    EXPECT_TRUE(phone->CallLog().empty());
    EXPECT_FALSE(device().quitRequested);
  }
}

// A screen whose button cannot be pressed now still takes the key: nothing under it is pressed instead.
TEST_F(QuitGameTest, ALockedButtonTakesTheKeyAndDoesNothing) {
  device().backKeyQuitsApp = true;
  Show(1);
  Show(3);
  quit->backSteps[1].button->interactable = false;
  Back();
  EXPECT_TRUE(pressed.empty());
  // The same key press on the same screens now gets through, which shows that only the lock held
  // it back.
  quit->backSteps[1].button->interactable = true;
  Back();
  EXPECT_EQ(pressed, std::vector<std::string>{"Middle"});
}

TEST_F(QuitGameTest, QuitEndsTheApp) {
  device().backKeyQuitsApp = true;
  EXPECT_FALSE(headless.QuitRequested());
  quit->OnEventQuit();
  EXPECT_TRUE(headless.QuitRequested());
}

}  // namespace
