/*
 * Checks how canvas units turn into screen pixels and in what order UI objects are visited. The
 * canvas test asks one Canvas directly for its scale and root rectangle, while the layout test
 * builds canvas, parent and child and compares the child's final rectangle. The last test records
 * names as the visitor reaches them. Objects are created through static calls that name no engine,
 * so a HeadlessEngine is constructed first in every test.
 */
#include "platform/gui/ui_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gui/canvas.h"
#include "platform/gui/rect_transform.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/scene.h"
#include "tests/kit/test_services.h"

namespace {

struct ScaleCase {
  int width;
  int height;
  float match;
  float scale;
};

TEST(CanvasTest, ScalesTheReferenceResolutionToTheScreen) {
  // Match 0 follows the width (540 / 1080 = 0.5) and match 1 the height (2340 / 1920). Between
  // them the ratios blend as powers: 2160x1920 gives 2^0.5 * 1^0.5. A zero width falls back to
  // scale 1 instead of 0.
  const ScaleCase cases[] = {
      {1080, 1920, 0, 1},
      {540, 960, 0, 0.5f},
      {1080, 2340, 0, 1},
      {1080, 2340, 1, 2340.0f / 1920},
      {2160, 1920, 0.5f, std::sqrt(2.0f)},
      {0, 960, 0, 1},
  };
  HeadlessEngine headless{TestServices()};
  Ref<Canvas> canvas = SceneObject::Create("Canvas").AddComponent<Canvas>();
  for (const ScaleCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " match " + std::to_string(c.match));
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->ScaleFactor(c.width, c.height), c.scale, 1e-5);
  }
  canvas->matchWidthOrHeight = 0;
  // The root rectangle is in canvas units: 540x1170 pixels divided by the scale of 0.5.
  EXPECT_EQ(canvas->RootRect(540, 1170), (UIRect{0, 0, 1080, 2340}));
  canvas->screenMatchMode = Canvas::ScreenMatchMode::Expand;
  // Expand takes the smaller ratio. Here that is the height (1.07 against 1.42), on the next line
  // the width (0.5 against 0.61).
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(1536, 2048), 2048.0f / 1920);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(540, 1170), 0.5f);
}

// Position and size are in canvas units, but the expected rectangle is in pixels, given by its
// lower-left corner, width and height.
struct RectCase {
  const char* name;
  Vec2 anchorMin;
  Vec2 anchorMax;
  Vec2 pivot;
  Vec2 position;
  Vec2 size;
  Vec3 scale;
  UIRect screen;
};

// A 200x100 parent centred on a 540x960 screen (canvas at half scale), its child laid out in it.
TEST(UILayoutTest, LaysOutAnchorsPivotsAndScaleInScreenPixels) {
  // At half scale the parent covers x 220 to 320 and y 455 to 505. The stretched child takes the
  // parent's 200x100 plus its size of -20 each way, so 180x80 units or 90x40 pixels.
  const RectCase cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {1, 1, 1}, {260, 475, 20, 10}},
      {"offset", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, -10}, {40, 20}, {1, 1, 1}, {270, 470, 20, 10}},
      {"lower-left pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {40, 20}, {1, 1, 1}, {270, 480, 20, 10}},
      {"top-right anchor", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {40, 20}, {1, 1, 1}, {300, 495, 20, 10}},
      {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {1, 1, 1}, {225, 460, 90, 40}},
      {"scaled around its pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {40, 20}, {2, 2, 1}, {270, 480, 40, 20}},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessEngine headless{TestServices()};
    SceneObject root = SceneObject::Create("Canvas");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();
    SceneObject parent = SceneObject::Create("Parent", root);
    parent.AddComponent<RectTransform>()->sizeDelta = {200, 100};
    SceneObject child = SceneObject::Create("Child", parent);
    Ref<RectTransform> rect = child.AddComponent<RectTransform>();
    rect->anchorMin = c.anchorMin;
    rect->anchorMax = c.anchorMax;
    rect->pivot = c.pivot;
    rect->anchoredPosition = c.position;
    rect->sizeDelta = c.size;
    child.SetLocalScale(c.scale);
    const std::optional<UIRect> screen = ui_layout::ScreenRect(child, 540, 960);
    // A fatal assertion, because the next line dereferences the optional.
    ASSERT_TRUE(screen);
    EXPECT_EQ(*screen, c.screen);
  }
}

TEST(UILayoutTest, DrawOrderFollowsCanvasSortingThenTheHierarchyAndSkipsInactiveObjects) {
  HeadlessEngine headless{TestServices()};
  SceneObject top = SceneObject::Create("Top");
  top.AddComponent<Canvas>()->sortingOrder = 5;
  SceneObject bottom = SceneObject::Create("Bottom");
  bottom.AddComponent<Canvas>();
  SceneObject first = SceneObject::Create("First", bottom);
  SceneObject::Create("FirstChild", first);
  SceneObject::Create("Hidden", bottom).SetActive(false);
  SceneObject::Create("Second", bottom);
  // No canvas lies above this object, so it is neither visited nor given a rectangle.
  SceneObject::Create("Alone");

  std::vector<std::string> order;
  ui_layout::VisitInDrawOrder(Engine::Current().scene(), 1080, 1920,
                              [&](SceneObject object, const UIRect&) { order.push_back(object.name()); });
  EXPECT_EQ(order, (std::vector<std::string>{"Bottom", "First", "FirstChild", "Second", "Top"}));
  EXPECT_FALSE(ui_layout::ScreenRect(SceneObject::FindByName("Alone"), 1080, 1920));
}

}  // namespace
