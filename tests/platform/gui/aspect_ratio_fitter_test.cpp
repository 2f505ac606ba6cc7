/*
 * Checks that a picture of fixed proportions is laid out within, or over, its parent. Each test
 * builds a canvas and a picture under it, steps the engine so that the fitter runs, then reads the
 * resulting rectangle. The first test compares screen pixels for several screen shapes; the second
 * keeps one scene and changes what the fitter depends on, reading sizeDelta in canvas units.
 */
#include "platform/gui/aspect_ratio_fitter.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/device/device.h"
#include "platform/gui/canvas.h"
#include "platform/gui/rect_transform.h"
#include "platform/gui/ui_layout.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/scene_object.h"
#include "tests/kit/test_services.h"

namespace {

// A 9:16 picture on screens of other shapes, on a canvas of one unit a pixel.
TEST(AspectRatioFitterTest, APictureKeepsItsShapeFittedOrCoveringTheScreen) {
  struct Case {
    const char* what;
    AspectRatioFitter::AspectMode mode;
    int width;
    int height;
    UIRect shown;
  };
  constexpr auto kFit = AspectRatioFitter::AspectMode::FitInParent;
  constexpr auto kCover = AspectRatioFitter::AspectMode::EnvelopeParent;
  // Fitting takes the side that runs out first: 900 wide needs 900 * 16 / 9 = 1600 of height,
  // leaving (1950 - 1600) / 2 = 175 above and below. Covering takes the other: 1950 high needs
  // 1096.875 of width, so x is (900 - 1096.875) / 2 = -98.4375, off the screen's edge.
  for (const Case& c : {
           Case{"fitted on a longer phone: bands above and below", kFit, 900, 1950, {0, 175, 900, 1600}},
           Case{"fitted on a tablet: bands at the sides", kFit, 1500, 2000, {187.5f, 0, 1125, 2000}},
           Case{"covering a longer phone: the sides cut", kCover, 900, 1950, {-98.4375f, 0, 1096.875f, 1950}},
           Case{"covering a tablet: top and bottom cut", kCover, 1500, 2000, {0, -333.3333f, 1500, 2666.6667f}},
       }) {
    SCOPED_TRACE(c.what);
    HeadlessEngine headless{TestServices()};
    headless.engine().device().screenWidth = c.width;
    headless.engine().device().screenHeight = c.height;
    SceneObject root = SceneObject::Create("Canvas");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>()->referenceResolution = {static_cast<float>(c.width), static_cast<float>(c.height)};
    SceneObject picture = SceneObject::Create("Picture", root);
    Ref<RectTransform> rect = picture.AddComponent<RectTransform>();
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    Ref<AspectRatioFitter> fitter = picture.AddComponent<AspectRatioFitter>();
    fitter->aspectMode = c.mode;
    fitter->aspectRatio = 9.0f / 16.0f;
    // The fitter works during the step, so the rectangle is read only afterwards.
    headless.Step();
    const std::optional<UIRect> shown = ui_layout::ScreenRect(picture, c.width, c.height);
    ASSERT_TRUE(shown);
    EXPECT_NEAR(shown->x, c.shown.x, 0.01f);
    EXPECT_NEAR(shown->y, c.shown.y, 0.01f);
    EXPECT_NEAR(shown->width, c.shown.width, 0.01f);
    EXPECT_NEAR(shown->height, c.shown.height, 0.01f);
  }
}

// The fitter lays out again only when something it depends on may have moved: the screen's size, or the
// parent's rectangle (every change of it is a visual change of the scene).
TEST(AspectRatioFitterTest, ALayoutFollowsAResizeAndAChangedParent) {
  HeadlessEngine headless{TestServices()};
  Device& device = headless.engine().device();
  device.screenWidth = 900;
  device.screenHeight = 1600;
  SceneObject root = SceneObject::Create("Canvas");
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>()->referenceResolution = {900, 1600};
  SceneObject frame = SceneObject::Create("Frame", root);
  Ref<RectTransform> frameRect = frame.AddComponent<RectTransform>();
  frameRect->anchorMin = {0, 0};
  frameRect->anchorMax = {1, 1};
  // Anchored to the corners with no extra size, the frame fills the canvas, so the picture's
  // parent changes along with the screen.
  frameRect->sizeDelta = {0, 0};
  SceneObject picture = SceneObject::Create("Picture", frame);
  Ref<RectTransform> rect = picture.AddComponent<RectTransform>();
  Ref<AspectRatioFitter> fitter = picture.AddComponent<AspectRatioFitter>();
  fitter->aspectRatio = 9.0f / 16.0f;
  headless.Step();
  EXPECT_EQ(rect->sizeDelta, (Vec2{900, 1600}));

  device.screenWidth = 450;
  device.screenHeight = 800;
  headless.Step();
  EXPECT_EQ(rect->sizeDelta, (Vec2{900, 1600})) << "the canvas keeps its units on a screen of the same shape";
  // Twice the reference width makes the scale 2, so the canvas is 900x800 units. The height now
  // limits the picture: 800 * 9 / 16 = 450.
  device.screenWidth = 1800;
  device.screenHeight = 1600;
  headless.Step();
  EXPECT_EQ(rect->sizeDelta, (Vec2{450, 800})) << "a wider screen: fitted to its height";

  // The frame narrows to 900 - 630 = 270 units, and 270 * 16 / 9 = 480 still fits within its
  // height of 800.
  frameRect->sizeDelta = {-630, 0};
  // The size was written straight to a field, so the change is announced here for the fitter to
  // take notice of it.
  scene_detail::NoteVisualChange();
  headless.Step();
  EXPECT_EQ(rect->sizeDelta, (Vec2{270, 480})) << "the parent narrowed: fitted to its width";
}

}  // namespace
