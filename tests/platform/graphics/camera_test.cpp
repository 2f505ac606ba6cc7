/*
 * Checks the mapping between screen and world for an orthographic camera, the choice of the main
 * camera, and headless pointer input that passes through both. The mapping depends on the camera's
 * position, its size and the device's screen size, each of which may change after creation. The
 * main camera is likewise expected to follow every tag, activity and lifetime change made here.
 */
#include "platform/graphics/camera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/device/device.h"
#include "platform/headless/headless_engine.h"
#include "platform/input/input_state.h"
#include "tests/kit/test_services.h"

namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
 protected:
  // The camera starts untagged; tests that need a main camera by tag set it themselves. The size
  // is half the height of the view in world units.
  Ref<Camera> MakeCamera(const std::string& name, Vec3 position, float size) {
    SceneObject object = SceneObject::Create(name);
    object.SetPosition(position);
    Ref<Camera> camera = object.AddComponent<Camera>();
    camera->orthographicSize = size;
    return camera;
  }
  // The aspect comes from the device's screen size, so changing it here affects cameras that
  // already exist.
  void SetScreen(int width, int height) {
    headless.engine().device().screenWidth = width;
    headless.engine().device().screenHeight = height;
  }

  HeadlessEngine headless{TestServices()};
};

struct ScreenCase {
  std::string name;
  int width;
  int height;
};

TEST_F(CameraTest, ScreenEdgesMapToTheOrthographicViewAndBackForBothOrientations) {
  const std::vector<ScreenCase> cases{{"portrait", 1080, 2340}, {"landscape", 2340, 1080}, {"square", 800, 800}};
  Ref<Camera> camera = MakeCamera("cam", {3.5f, 5, -10}, 7);
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetScreen(c.width, c.height);
    const float w = static_cast<float>(c.width);
    const float h = static_cast<float>(c.height);
    // Half the view is 7 high, so its half width is 7 * w / h: about 3.23 in portrait and 15.17 in
    // landscape.
    const float halfWidth = 7 * w / h;
    EXPECT_FLOAT_EQ(camera->aspect(), w / h);
    // The z of a screen point is the distance in front of the camera, so 10 from a camera at -10
    // lands on z 0, and 0 stays at -10.
    ExpectNear(camera->ScreenToWorldPoint({w / 2, h / 2, 10}), {3.5f, 5, 0});
    ExpectNear(camera->ScreenToWorldPoint({0, 0, 0}), {3.5f - halfWidth, 5 - 7, -10});
    ExpectNear(camera->ScreenToWorldPoint({w, h, 0}), {3.5f + halfWidth, 5 + 7, -10});
    for (Vec3 world : {Vec3{0, 0, 0}, Vec3{7, 11, 0}, Vec3{-1.25f, 2.5f, 3}}) {
      // The screen point carries the depth in z, which is why even the point at z 3 comes back
      // whole.
      const Vec3 screen = camera->WorldToScreenPoint(world);
      ExpectNear(camera->ScreenToWorldPoint(screen), world);
    }
  }
}

TEST_F(CameraTest, FollowsItsObjectAndSize) {
  SetScreen(1000, 2000);
  Ref<Camera> camera = MakeCamera("cam", {0, 0, -10}, 5);
  camera->gameObject().SetPosition({1, 0.7f, -10});
  camera->orthographicSize = 10;
  // Aspect 0.5 and size 10 give a half width of 5, so the top right corner is (6, 10.7).
  ExpectNear(camera->ScreenToWorldPoint({1000, 2000, 10}), {1 + 5, 0.7f + 10, 0});
}

TEST_F(CameraTest, MainIsTheFirstActiveTaggedCameraElseAnyActiveCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Ref<Camera> untagged = MakeCamera("plain", {}, 5);
  EXPECT_EQ(Camera::main(), untagged.get());

  // Both rejected cameras carry the tag, so only their inactive object or disabled state can rule
  // them out.
  Ref<Camera> hidden = MakeCamera("hidden", {}, 5);
  hidden->gameObject().SetTag("MainCamera");
  hidden->gameObject().SetActive(false);
  Ref<Camera> disabled = MakeCamera("disabled", {}, 5);
  disabled->gameObject().SetTag("MainCamera");
  disabled->SetEnabled(false);
  EXPECT_EQ(Camera::main(), untagged.get()) << "inactive and disabled cameras do not count";

  Ref<Camera> tagged = MakeCamera("main", {}, 5);
  tagged->gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), tagged.get());
  // This camera was created before the tagged one, so it takes over as soon as it is active.
  hidden->gameObject().SetActive(true);
  EXPECT_EQ(Camera::main(), hidden.get()) << "the first tagged one in creation order";
}

TEST_F(CameraTest, MainFollowsTagsActivityAndDestructionAfterItWasFound) {
  Ref<Camera> first = MakeCamera("first", {}, 5);
  Ref<Camera> second = MakeCamera("second", {}, 5);
  second->gameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::main(), second.get());
  // Each change comes after a successful lookup, so an answer remembered from before would show up
  // as a wrong camera.
  second->gameObject().SetTag("Untagged");
  EXPECT_EQ(Camera::main(), first.get());
  second->gameObject().SetTag("MainCamera");
  SceneObject off = SceneObject::Create("off");
  off.SetActive(false);
  EXPECT_EQ(Camera::main(), second.get());
  // The camera's own object stays switched on; it drops out only through its inactive parent.
  second->gameObject().SetParent(off);
  EXPECT_EQ(Camera::main(), first.get()) << "moved under an inactive object";
  first->gameObject().Destroy();
  // Destruction is checked after a step. The second camera is still under the inactive parent, so
  // none is left.
  headless.Step();
  EXPECT_EQ(Camera::main(), nullptr);
  Ref<Camera> third = MakeCamera("third", {}, 5);
  EXPECT_EQ(Camera::main(), third.get());
}

TEST_F(CameraTest, HeadlessPointerAtAWorldPointReadsBackThroughTheMainCamera) {
  SetScreen(1080, 2340);
  Ref<Camera> camera = MakeCamera("cam", {3.5f, 4.2f, -10}, 8);
  camera->gameObject().SetTag("MainCamera");
  const Vec3 world{2.25f, 6.5f, 0};
  // The world point is turned into a pointer position through the main camera, so the tag must be
  // set first.
  headless.PressAt(world);
  headless.Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // The pointer's screen position has depth 0, so it maps back to the camera's own z of -10 and
  // not to the point's 0.
  ExpectNear(Camera::main()->ScreenToWorldPoint(Input::mousePosition()), {world.x, world.y, -10});
  headless.MoveTo({0, 0, 0});
  // The move and the release fall into one step, and the pointer ends at the later position.
  headless.ReleaseAt({-1, -2, 0});
  headless.Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  ExpectNear(Camera::main()->ScreenToWorldPoint(Input::mousePosition()), {-1, -2, -10});
}

}  // namespace
