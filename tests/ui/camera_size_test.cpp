#include "ui/camera_size.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/device/device.h"
#include "platform/graphics/camera.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/scene_object.h"
#include "tests/kit/test_services.h"
#include "ui/multiple_window.h"
#include "ui/popup_controller.h"

namespace {

constexpr float kTolerance = 1e-4f;
constexpr Vec3 kRigStart{3, 4, -10};
constexpr Vec3 kBackgroundStart{3, 4, 5};

class CameraSizeTest : public ::testing::Test {
 protected:
  CameraSizeTest() {
    rig.SetPosition(kRigStart);
    background.SetPosition(kBackgroundStart);
    fitter->cameraObj = camera;
    fitter->backGround = background;
    fitter->sizeCamera = 4;
    headless.Step();
  }

  void SetScreen(int width, int height) {
    headless.engine().device().screenWidth = width;
    headless.engine().device().screenHeight = height;
  }

  HeadlessEngine headless{TestServices()};
  Ref<PopupController> popups = SceneObject::Create("Popups").AddComponent<PopupController>();
  Ref<MultipleWindow> watcher = SceneObject::Create("Windows").AddComponent<MultipleWindow>();
  SceneObject rig = SceneObject::Create("CameraRig");
  Ref<Camera> camera = SceneObject::Create("Main Camera", rig).AddComponent<Camera>();
  SceneObject background = SceneObject::Create("Background");
  Ref<CameraSize> fitter = rig.AddComponent<CameraSize>();
};

struct ScreenCase {
  const char* name;
  int width;
  int height;
  bool smallBoard;
  float aspect;
  float orthographicSize;
};

void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

class CameraSizeScreenTest : public CameraSizeTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CameraSizeScreenTest, SizeFollowsTheAspectAndTheBoard) {
  const ScreenCase& c = GetParam();
  SetScreen(c.width, c.height);
  PopupController::isBoard8x8 = c.smallBoard;
  fitter->SetUp();
  EXPECT_FLOAT_EQ(fitter->aspect, c.aspect);
  EXPECT_NEAR(camera->orthographicSize, c.orthographicSize, kTolerance);
  const Vec3 rigShift = c.smallBoard ? Vec3{} : Vec3{1, 0.7f, 0};
  const Vec3 backgroundShift = c.smallBoard ? Vec3{} : Vec3{0.3f, 0, 0};
  EXPECT_EQ(rig.position(), kRigStart + rigShift);
  EXPECT_EQ(background.position(), kBackgroundStart + backgroundShift);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraSizeScreenTest,
                         ::testing::Values(
                             // A long phone: sizeCamera times the aspect, 2 more on the large board.
                             ScreenCase{"Phone217Small", 1080, 2340, true, 2.17f, 4 * 2.17f},
                             ScreenCase{"Phone217Large", 1080, 2340, false, 2.17f, 4 * 2.17f + 2},
                             // A tablet: (sizeCamera + aspect - 0.5) times the aspect.
                             ScreenCase{"Tablet133Small", 1536, 2048, true, 1.33f, (4 + 0.83f) * 1.33f},
                             ScreenCase{"Tablet133Large", 1536, 2048, false, 1.33f, (4 + 0.83f) * 1.33f + 2},
                             // Wider than tall: (sizeCamera + aspect + 2.5) times the aspect.
                             ScreenCase{"Landscape075", 2048, 1536, true, 0.75f, (4 + 0.75f + 2.5f) * 0.75f},
                             // 1.125 is a half: it goes to the even hundredth.
                             ScreenCase{"HalfToEven", 2000, 2250, true, 1.12f, (4 + 0.62f) * 1.12f}),
                         [](const auto& entry) { return std::string(entry.param.name); });

TEST_F(CameraSizeTest, EachGameStartsFromTheRememberedPositions) {
  ASSERT_EQ(popups->setUpWhenPlays.size(), 1u);
  PopupController::isBoard8x8 = false;
  popups->setUpWhenPlays[0]->SetUp();
  PopupController::isBoard8x8 = true;
  popups->setUpWhenPlays[0]->SetUp();
  EXPECT_EQ(rig.position(), kRigStart);
  EXPECT_EQ(background.position(), kBackgroundStart);
  EXPECT_NEAR(camera->orthographicSize, 4 * 2.17f, kTolerance);
}

TEST_F(CameraSizeTest, RotatingTheScreenFitsTheCameraAgain) {
  PopupController::isBoard8x8 = false;
  fitter->SetUp();
  SetScreen(2340, 1080);
  headless.Step();
  EXPECT_FLOAT_EQ(fitter->aspect, 0.46f);
  EXPECT_NEAR(camera->orthographicSize, (4 + 0.46f + 2.5f) * 0.46f + 2, kTolerance);
}

}  // namespace
