/*
 * Builds small scenes and checks the flat list of draw items that BuildDrawList makes from them.
 * The fixture fixes the screen, camera and canvas sizes, so the expected pixel values can be
 * worked out by hand; helpers add sprites and images, and List() turns the current scene into
 * items. The tests change scene state between lists and compare order, placement, alpha and text
 * size. Since the list is rebuilt on request, many changes show without stepping the engine;
 * stepping is needed where time must pass or destroyed objects are to be gone.
 */
#include "platform/graphics/draw_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/device/device.h"
#include "platform/graphics/camera.h"
#include "platform/graphics/particle_effect.h"
#include "platform/graphics/sprite_renderer.h"
#include "platform/gui/canvas.h"
#include "platform/gui/canvas_group.h"
#include "platform/gui/text_label.h"
#include "platform/gui/ui_gradient.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/scene.h"
#include "tests/kit/test_services.h"

namespace {

// Shared stage for the tests: a 540x960 screen, a main camera showing 10 world units of height,
// and a canvas laid out for twice the screen's size. Expected values in the tests depend on these
// numbers, so changing one here means working them out again.
class DrawListTest : public ::testing::Test {
 protected:
  DrawListTest() {
    Device& device = headless.engine().device();
    device.screenWidth = 540;
    device.screenHeight = 960;
    SceneObject eye = SceneObject::Create("Camera");
    eye.SetTag("MainCamera");
    // The size is half the visible height: 5 shows 10 units, which gives 960 / 10 = 96 pixels a
    // unit.
    eye.AddComponent<Camera>()->orthographicSize = 5;
    canvasObject = SceneObject::Create("Canvas");
    Ref<Canvas> canvas = canvasObject.AddComponent<Canvas>();
    // Twice the screen in both directions, so a canvas unit is half a pixel and interface sizes
    // come out halved in the list.
    canvas->referenceResolution = {1080, 1920};
    canvasObject.AddComponent<RectTransform>();
  }

  // The name serves as both object name and sprite id, which lets tests recognise an item by its
  // art. The object is made at the scene's root, so the order of calls is the creation order that
  // breaks ties.
  Ref<SpriteRenderer> Sprite(const std::string& name, int order, Vec3 position = {}) {
    SceneObject object = SceneObject::Create(name);
    object.SetPosition(position);
    Ref<SpriteRenderer> sprite = object.AddComponent<SpriteRenderer>();
    sprite->sprite = SpriteId(name);
    sprite->sortingOrder = order;
    return sprite;
  }

  // Like Sprite, uses the name as the art. The size is in canvas units: 200x100 becomes 100x50
  // pixels on this fixture's screen.
  Ref<UIImage> Image(const std::string& name, SceneObject parent) {
    SceneObject object = SceneObject::Create(name, parent);
    Ref<RectTransform> rect = object.AddComponent<RectTransform>();
    rect->sizeDelta = {200, 100};
    Ref<UIImage> image = object.AddComponent<UIImage>();
    image->sprite = SpriteId(name);
    return image;
  }

  // Builds a new list from the scene as it stands, so a test calls it again after a change instead
  // of keeping an old result.
  std::vector<DrawItem> List() { return BuildDrawList(headless.engine().scene(), headless.engine().device()); }

  // Declared ahead of canvasObject so that the engine is constructed before the handle and
  // destroyed after it. The constructor's body needs it running before it creates objects.
  HeadlessEngine headless{TestServices()};
  SceneObject canvasObject;
};

TEST_F(DrawListTest, WorldSpritesDrawBySortingOrderThenCreationOrderBeforeTheInterface) {
  Sprite("front", 5);
  Sprite("back", -1);
  // Created after "front" but drawn before it, because -1 is below 5. The two sprites of order 2
  // tie and fall back to creation order.
  Sprite("middle_first", 2);
  Sprite("middle_second", 2);
  Image("panel", canvasObject);
  std::vector<std::string> order;
  for (const DrawItem& item : List()) order.push_back(item.art);
  EXPECT_EQ(order, (std::vector<std::string>{"back", "middle_first", "middle_second", "front", "panel"}));
}

TEST_F(DrawListTest, SpritesStandWhereTheCameraSeesThemWithScaleFlipAndRotation) {
  Ref<SpriteRenderer> sprite = Sprite("block", 0, {1, -2, 0});
  sprite->flipX = true;
  sprite->color = {1, 0.5f, 0.25f, 0.5f};
  // Uneven scale tells the two axes apart: 2 * 96 = 192 across and 0.5 * 96 = 48 up.
  sprite->gameObject().SetLocalScale({2, 0.5f, 1});
  sprite->gameObject().SetLocalEulerAngles({0, 0, 30});
  const std::vector<DrawItem> items = List();
  ASSERT_EQ(items.size(), 1u);
  // 960 pixels show 10 world units: 96 pixels a unit, the camera's centre at the screen's.
  EXPECT_FLOAT_EQ(items[0].centre.x, 270 + 96);
  // Screen y grows upwards, so two units below the camera's centre is 480 - 192 = 288.
  EXPECT_FLOAT_EQ(items[0].centre.y, 480 - 2 * 96);
  // The flip is carried as a negative horizontal scale, while the size itself stays 192.
  EXPECT_FLOAT_EQ(items[0].pixelsPerUnit.x, -192);
  EXPECT_FLOAT_EQ(items[0].pixelsPerUnit.y, 48);
  EXPECT_FLOAT_EQ(items[0].angle, 30);
  EXPECT_EQ(items[0].color, (Color{1, 0.5f, 0.25f, 0.5f}));
}

// A burst from a point rings its place; a burst from a line spreads its particles along the line and
// flies them out from there, as far and as large as the effect says.
TEST_F(DrawListTest, ParticlesBurstFromAPointOrAlongALine) {
  SceneObject object = SceneObject::Create("burst");
  Ref<ParticleEffect> burst = object.AddComponent<ParticleEffect>();
  // With a duration of one second, time() is also the share of the burst that has passed, so it
  // can be used directly as progress below.
  burst->duration = 1;
  burst->Play();
  // Thirty steps are half a second of game time, which leaves the burst midway and its particles
  // still in the list.
  headless.Step(30);
  // Keeps the particles only and rebuilds the list at each call, so fields changed on the running
  // effect show in the next result.
  const auto Particles = [&] {
    std::vector<DrawItem> particles;
    for (const DrawItem& item : List()) {
      if (item.kind == DrawItem::Kind::Particle) particles.push_back(item);
    }
    return particles;
  };
  const float progress = burst->time();
  std::vector<DrawItem> ring = Particles();
  ASSERT_EQ(ring.size(), 8u);
  for (const DrawItem& particle : ring) {
    // Distance from the screen's centre grows with progress: at half way, 96 * 0.8 * 0.5 = 38.4
    // pixels for each particle of the ring.
    EXPECT_NEAR(std::hypot(particle.centre.x - 270, particle.centre.y - 480), 96 * 0.8f * progress, 0.01f);
    EXPECT_FLOAT_EQ(particle.pixelsPerUnit.x, 96 * 0.15f);
  }

  // The effect is changed in mid-burst without a step, so its time stands still and the progress
  // read above stays valid for the line.
  burst->particles = 24;
  burst->reach = 0.5f;
  burst->particleSize = 0.3f;
  burst->lineLength = 8;
  const std::vector<DrawItem> line = Particles();
  ASSERT_EQ(line.size(), 24u);
  // Both extremes start far outside the screen, so the first particle replaces them.
  float left = 1e9f;
  float right = -1e9f;
  for (const DrawItem& particle : line) {
    left = std::min(left, particle.centre.x);
    right = std::max(right, particle.centre.x);
    // Particles may leave the line by at most reach times progress, about 96 * 0.5 * 0.5 = 24
    // pixels half way through; the 0.01 absorbs rounding.
    EXPECT_LE(std::fabs(particle.centre.y - 480), 96 * 0.5f * progress + 0.01f);
    EXPECT_FLOAT_EQ(particle.pixelsPerUnit.x, 96 * 0.3f);
  }
  EXPECT_GT(right - left, 96 * 7.0f) << "spread along the line's eight units";
  // The widest case is a particle flying outwards from each end. Half way through, that is 96 * (8
  // + 0.5) = 816 pixels.
  EXPECT_LT(right - left, 96 * (8 + 2 * 0.5f * progress));
}

TEST_F(DrawListTest, InterfaceRectanglesFollowAnchorsAndPivotsInScreenPixels) {
  Ref<UIImage> image = Image("corner", canvasObject);
  Ref<RectTransform> rect = image->gameObject().GetComponent<RectTransform>();
  rect->anchorMin = rect->anchorMax = {1, 0};
  rect->pivot = {1, 0};
  // Anchor and pivot are both the bottom right corner, so the offset moves that corner: the right
  // edge lands at 540 - 10 = 530 and the left edge at 530 - 100 = 430.
  rect->anchoredPosition = {-20, 40};
  const std::vector<DrawItem> items = List();
  ASSERT_EQ(items.size(), 1u);
  // The canvas is at half scale on 540x960: the 200x100 image is 100x50 pixels, 10 and 20 pixels in.
  EXPECT_EQ(items[0].rect, (UIRect{430, 20, 100, 50}));
}

TEST_F(DrawListTest, InactiveAndDisabledThingsAndTransparentGroupsAreLeftOut) {
  // Five ways of not being drawn follow, two of them inherited from a parent. One empty list
  // covers them all, so a failure has to be traced by looking at which art is left.
  Sprite("hidden", 0)->gameObject().SetActive(false);
  Sprite("disabled", 0)->SetEnabled(false);
  Sprite("clear", 0)->color.a = 0;
  SceneObject faded = SceneObject::Create("faded", canvasObject);
  faded.AddComponent<RectTransform>();
  faded.AddComponent<CanvasGroup>()->alpha = 0;
  Image("under_faded", faded);
  SceneObject closed = SceneObject::Create("closed", canvasObject);
  closed.AddComponent<RectTransform>();
  Image("under_closed", closed);
  // Closed after its image was made: the image's own active flag is not touched, and only the
  // parent keeps it out.
  closed.SetActive(false);
  EXPECT_TRUE(List().empty());
}

// The world's renderers are kept in a list of their own as activity changes: one that comes back takes
// its old place among its ties, and a removed, destroyed or inactive one is gone from the next list.
TEST_F(DrawListTest, RenderersFollowActivityAndKeepTheirCreationOrder) {
  const auto Arts = [&] {
    std::vector<std::string> arts;
    for (const DrawItem& item : List()) arts.push_back(item.art);
    return arts;
  };
  Ref<SpriteRenderer> first = Sprite("first", 0);
  Ref<SpriteRenderer> second = Sprite("second", 0);
  Ref<SpriteRenderer> third = Sprite("third", 0);
  SceneObject shelf = SceneObject::Create("shelf");
  shelf.SetActive(false);
  Ref<SpriteRenderer> shelved = Sprite("shelved", 0);
  // The sprite was active when created and becomes hidden just by moving under an inactive parent,
  // so reparenting has to update the kept list too.
  shelved->gameObject().SetParent(shelf);
  EXPECT_EQ(Arts(), (std::vector<std::string>{"first", "second", "third"}));

  first->gameObject().SetActive(false);
  second->SetEnabled(false);
  EXPECT_EQ(Arts(), (std::vector<std::string>{"third"}));
  // Brought back in the reverse of creation order. A list that merely appended returning renderers
  // would give third, second, first.
  second->SetEnabled(true);
  first->gameObject().SetActive(true);
  EXPECT_EQ(Arts(), (std::vector<std::string>{"first", "second", "third"})) << "back in creation order";

  shelf.SetActive(true);
  // "third" becomes the shelf's later child, yet it still draws before "shelved" because ties go
  // by creation, not by place in the hierarchy.
  third->gameObject().SetParent(shelf);
  EXPECT_EQ(Arts(), (std::vector<std::string>{"first", "second", "third", "shelved"}));
  shelf.SetActive(false);
  EXPECT_EQ(Arts(), (std::vector<std::string>{"first", "second"})) << "an inactive parent hides its children";
  shelf.SetActive(true);
  // The copy is made in child order, "shelved" and then "third", so its pair comes out the other
  // way round from the originals.
  SceneObject copy = SceneObject::Instantiate(shelf);
  EXPECT_EQ(Arts(), (std::vector<std::string>{"first", "second", "third", "shelved", "shelved", "third"}))
      << "a copy's renderers come after everything made before them, in the copy's own order";

  SceneObject::RemoveComponent(second.get());
  EXPECT_EQ(Arts(), (std::vector<std::string>{"first", "third", "shelved", "shelved", "third"})) << "removed at once";
  // Destroyed objects are checked after a frame has run, whereas the component removal above shows
  // without one. What remains is the original shelf's pair.
  copy.Destroy();
  first->gameObject().Destroy();
  headless.Step();
  EXPECT_EQ(Arts(), (std::vector<std::string>{"third", "shelved"}));
}

TEST_F(DrawListTest, GroupAlphaMultipliesDownToAGroupThatIgnoresItsParents) {
  SceneObject outer = SceneObject::Create("outer", canvasObject);
  outer.AddComponent<RectTransform>();
  outer.AddComponent<CanvasGroup>()->alpha = 0.5f;
  SceneObject inner = SceneObject::Create("inner", outer);
  inner.AddComponent<RectTransform>();
  Ref<CanvasGroup> innerGroup = inner.AddComponent<CanvasGroup>();
  innerGroup->alpha = 0.5f;
  Ref<UIImage> image = Image("image", inner);
  image->color.a = 0.8f;
  ASSERT_EQ(List().size(), 1u);
  // All three alphas multiply: 0.8 * 0.5 * 0.5 = 0.2.
  EXPECT_FLOAT_EQ(List()[0].color.a, 0.2f);
  // This cuts off only the groups above. The inner group's own alpha still counts, leaving 0.8 *
  // 0.5 = 0.4.
  innerGroup->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(List()[0].color.a, 0.4f);
}

// Both ends of a gradient fade with its groups; one whose ends are both clear is left out, one with a
// single clear end still draws the other.
TEST_F(DrawListTest, AGradientCarriesBothColoursFadedByItsGroups) {
  SceneObject faded = SceneObject::Create("faded", canvasObject);
  faded.AddComponent<RectTransform>();
  faded.AddComponent<CanvasGroup>()->alpha = 0.5f;
  SceneObject object = SceneObject::Create("gradient", faded);
  object.AddComponent<RectTransform>()->sizeDelta = {200, 100};
  Ref<UIGradient> gradient = object.AddComponent<UIGradient>();
  gradient->color = {1, 0, 0, 1};
  gradient->bottomColor = {0, 0, 1, 0.8f};
  ASSERT_EQ(List().size(), 1u);
  const DrawItem item = List()[0];
  EXPECT_EQ(item.kind, DrawItem::Kind::Gradient);
  // The group halves each end by itself: 1 becomes 0.5 and 0.8 becomes 0.4, while the colour
  // channels keep their values.
  EXPECT_FLOAT_EQ(item.color.a, 0.5f);
  EXPECT_FLOAT_EQ(item.bottomColor.a, 0.4f);
  EXPECT_FLOAT_EQ(item.bottomColor.b, 1);
  EXPECT_FLOAT_EQ(item.rect.width, 100);

  gradient->color.a = 0;
  ASSERT_EQ(List().size(), 1u);
  gradient->bottomColor.a = 0;
  EXPECT_TRUE(List().empty());
}

TEST_F(DrawListTest, TextSizeScalesWithTheCanvasAndAnUnchangedSceneGivesAnEqualList) {
  SceneObject object = SceneObject::Create("score", canvasObject);
  object.AddComponent<RectTransform>();
  Ref<TextLabel> label = object.AddComponent<TextLabel>();
  label->fontSize = 40;
  label->SetText("12");
  const std::vector<DrawItem> first = List();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].kind, DrawItem::Kind::Text);
  // Font size follows the canvas scale like any other length: 40 * 0.5 = 20 pixels.
  EXPECT_FLOAT_EQ(first[0].fontPixels, 20);
  EXPECT_EQ(List(), first);
  // Same length and same style, so the text itself has to take part in comparing items for the
  // lists to differ.
  label->SetText("13");
  EXPECT_NE(List(), first);
}

}  // namespace
