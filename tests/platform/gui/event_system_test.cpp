/*
 * Drives the pointer through a headless engine and checks which button, if any, ends up clicked.
 * Press, release and cancel are queued on the engine and take effect when it steps, so the place
 * of each Step is part of what is tested. Buttons write their names to a shared string, which
 * shows both which were clicked and in what order. The tests cover gestures, overlapping graphics
 * and canvases, locked and destroyed controls, and the raw pointer beneath it all.
 */
#include "platform/gui/event_system.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/device/device.h"
#include "platform/gui/button.h"
#include "platform/gui/canvas.h"
#include "platform/gui/canvas_group.h"
#include "platform/gui/rect_transform.h"
#include "platform/gui/text_label.h"
#include "platform/gui/ui_image.h"
#include "platform/headless/headless_engine.h"
#include "platform/input/input_state.h"
#include "tests/kit/test_services.h"

namespace {

// A 1080x1920 screen whose canvas matches it one to one: canvas units are pixels, origin at the centre.
class EventSystemTest : public ::testing::Test {
 protected:
  EventSystemTest() {
    Device& device = headless.engine().device();
    device.screenWidth = 1080;
    device.screenHeight = 1920;
    canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
  }

  // Position and size are in canvas units and, with the default anchors and pivot in the middle,
  // are measured from the parent's centre.
  SceneObject Image(const std::string& name, SceneObject parent, Vec2 centre, Vec2 size) {
    SceneObject object = SceneObject::Create(name, parent);
    Ref<RectTransform> rect = object.AddComponent<RectTransform>();
    rect->anchoredPosition = centre;
    rect->sizeDelta = size;
    object.AddComponent<UIImage>();
    return object;
  }

  // An empty parent means the canvas. The button is 100x100, so it reaches 50 pixels from its
  // centre each way. The name is captured by value, because the listener outlives the call.
  Ref<Button> ButtonAt(const std::string& name, Vec2 centre, SceneObject parent = {}) {
    SceneObject object = Image(name, parent ? parent : canvas, centre, {100, 100});
    Ref<Button> button = object.AddComponent<Button>();
    button->AddListener([this, name] { clicks += name + ";"; });
    return button;
  }

  // Screen pixels of a canvas point (canvas origin at the screen's centre).
  static Vec2 Screen(Vec2 canvasPoint) { return {540 + canvasPoint.x, 960 + canvasPoint.y}; }

  void Tap(Vec2 at) { Gesture(at, at); }

  // Press and release fall in separate frames, so the press is already held by a control when the
  // release arrives.
  void Gesture(Vec2 pressAt, Vec2 releaseAt) {
    headless.PressAtScreen(Screen(pressAt));
    headless.Step();
    headless.ReleaseAtScreen(Screen(releaseAt));
    headless.Step();
  }

  HeadlessEngine headless{TestServices()};
  SceneObject canvas;
  // Names of clicked buttons in order, each followed by a semicolon; it grows until a test clears
  // it.
  std::string clicks;
};

TEST_F(EventSystemTest, AReleaseOverThePressedControlClicksItAndNothingElse) {
  ButtonAt("a", {0, 0});
  ButtonAt("b", {300, 0});

  Tap({10, -20});
  EXPECT_EQ(clicks, "a;");
  Gesture({0, 0}, {300, 0});
  EXPECT_EQ(clicks, "a;") << "a press carried off the control onto another clicks neither";
  // Press on the button and release over nothing, then the reverse: a click needs both ends on the
  // same control.
  Gesture({0, 0}, {0, 400});
  Gesture({0, 400}, {0, 0});
  EXPECT_EQ(clicks, "a;");
  // One pixel either side of the button's edge at y = 50: the first tap lands on it, the second
  // just misses.
  Tap({300, 49});
  Tap({300, 51});
  EXPECT_EQ(clicks, "a;b;");
}

TEST_F(EventSystemTest, PressAndReleaseInOneFrameClick) {
  ButtonAt("a", {0, 0});
  headless.PressAtScreen(Screen({0, 0}));
  // Both events come before the only step, so the press must still be handled first and not be
  // overwritten by the release.
  headless.ReleaseAtScreen(Screen({0, 0}));
  headless.Step();
  EXPECT_EQ(clicks, "a;");
}

// A touch the system took back (touchcancel) clicks nothing, and the next tap works as ever.
TEST_F(EventSystemTest, ACancelledTouchClicksNothing) {
  ButtonAt("a", {0, 0});
  headless.PressAtScreen(Screen({0, 0}));
  headless.Step();
  headless.CancelPointer();
  headless.Step();
  // The finger comes up over the button, but the cancelled press no longer holds it, so there is
  // nothing to click.
  headless.ReleaseAtScreen(Screen({0, 0}));
  headless.Step();
  EXPECT_EQ(clicks, "");
  Tap({0, 0});
  EXPECT_EQ(clicks, "a;");
}

TEST_F(EventSystemTest, TheTopmostGraphicThatTakesRaysCatchesThePress) {
  struct CoverCase {
    const char* name;
    bool raycastTarget;
    bool groupBlocksRays;
    bool coverActive;
    bool clicked;
  };
  const CoverCase cases[] = {
      {"an image over the button", true, true, true, false},
      {"an image that takes no rays", false, true, true, true},
      {"a group that lets rays through", true, false, true, true},
      {"a hidden cover", true, true, false, true},
  };
  for (const CoverCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so the clicks of the previous one are removed first.
    clicks.clear();
    Ref<Button> button = ButtonAt("under", {0, 0});
    // Made after the button and as large as the screen, so it lies on top wherever the tap lands.
    SceneObject cover = Image("cover", canvas, {0, 0}, {1080, 1920});
    cover.GetComponent<UIImage>()->raycastTarget = c.raycastTarget;
    cover.AddComponent<CanvasGroup>()->blocksRaycasts = c.groupBlocksRays;
    cover.SetActive(c.coverActive);
    Tap({0, 0});
    EXPECT_EQ(clicks == "under;", c.clicked);
    cover.Destroy();
    button->gameObject().Destroy();
    // Lets the destroyed objects leave the scene before the next case puts its own in the same
    // place.
    headless.Step();
  }
}

TEST_F(EventSystemTest, LaterSiblingsAndHigherCanvasesDrawAndCatchOnTop) {
  ButtonAt("first", {0, 0});
  // Exactly over the first button: the later sibling wins, and the one underneath gets nothing.
  ButtonAt("second", {0, 0});
  Tap({0, 0});
  EXPECT_EQ(clicks, "second;");

  SceneObject overlay = SceneObject::Create("Overlay");
  overlay.AddComponent<Canvas>()->sortingOrder = 1;
  ButtonAt("overlay", {0, 0}, overlay);
  // Created later in the scene but drawn below: the first canvas now sorts over the overlay.
  overlay.GetComponent<Canvas>()->sortingOrder = -1;
  Tap({0, 0});
  EXPECT_EQ(clicks, "second;second;");
  // The order is read afresh for each press, so raising the canvas again takes effect with the
  // next tap.
  overlay.GetComponent<Canvas>()->sortingOrder = 1;
  Tap({0, 0});
  EXPECT_EQ(clicks, "second;second;overlay;");
}

TEST_F(EventSystemTest, ALabelOnAControlPassesThePressToIt) {
  Ref<Button> button = ButtonAt("a", {0, 0});
  SceneObject label = SceneObject::Create("Label", button->gameObject());
  // The label covers the tapped point but has no button of its own, so the press has to find the
  // one on its parent.
  label.AddComponent<RectTransform>()->sizeDelta = {80, 40};
  label.AddComponent<TextLabel>();
  Tap({0, 0});
  EXPECT_EQ(clicks, "a;");
}

TEST_F(EventSystemTest, AControlThatCannotBeUsedStillCatchesThePress) {
  ButtonAt("under", {0, 0});
  Ref<Button> locked = ButtonAt("locked", {0, 0});
  locked->interactable = false;
  Tap({0, 0});
  EXPECT_EQ(clicks, "");
  // The locked button itself is the answer, not the usable one below it: it blocks the press
  // without being clicked.
  EXPECT_EQ(EventSystem::ControlAt(headless.engine().scene(), headless.engine().device(), Screen({0, 0})), locked);
}

TEST_F(EventSystemTest, ADestroyedControlHeldByAPressIsNotClicked) {
  Ref<Button> button = ButtonAt("a", {0, 0});
  headless.PressAtScreen(Screen({0, 0}));
  headless.Step();
  EXPECT_EQ(headless.engine().events().pressedControl(), button);
  button->gameObject().Destroy();
  // The object goes away while the pointer is still down, so the release finds a held control that
  // no longer exists.
  headless.Step();
  headless.ReleaseAtScreen(Screen({0, 0}));
  headless.Step();
  EXPECT_EQ(clicks, "");
}

// World input reads the raw pointer, as on a device: a press a control takes is still seen there.
TEST_F(EventSystemTest, TheRawPointerSeesPressesThatControlsTake) {
  ButtonAt("a", {0, 0});
  headless.PressAtScreen(Screen({0, 0}));
  headless.Step();
  // Both views hold after the same step: the raw press is visible although the event system has
  // given it to a control.
  EXPECT_TRUE(headless.engine().input().pointerPressedThisFrame());
  EXPECT_TRUE(headless.engine().events().pressedControl());
}

}  // namespace
