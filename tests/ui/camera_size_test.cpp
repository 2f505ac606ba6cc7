#include "ui/camera_size.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/device/device.h"
#include "platform/graphics/camera.h"
#include "platform/gui/canvas.h"
#include "platform/gui/rect_transform.h"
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

// The interface keeps a room for the board (here: the screen less 200 pixels at the top and `bottom` at the
// bottom, on a canvas of one unit a pixel); the small board's frame, 8 x 11, is centred on the rig across.
class CameraSizeRoomTest : public CameraSizeTest {
 protected:
  void KeepRoom(float bottom) {
    SceneObject canvasObject = SceneObject::Create("Canvas");
    canvasObject.AddComponent<RectTransform>();
    Ref<Canvas> canvas = canvasObject.AddComponent<Canvas>();
    canvas->referenceResolution = {1080, 2340};
    SceneObject room = SceneObject::Create("BoardRoom", canvasObject);
    fitter->boardRoom = room.AddComponent<RectTransform>();
    fitter->boardRoom->anchorMin = {0, 0};
    fitter->boardRoom->anchorMax = {1, 1};
    fitter->boardRoom->SetOffsetMin({0, bottom});
    fitter->boardRoom->SetOffsetMax({0, -200});
    fitter->boardFrame8x10 = {-1, -1.5f, 8, 11};
  }

  // The frame's corners on the screen.
  UIRect FrameOnScreen() const {
    const UIRect& frame = fitter->boardFrame8x10;
    const Vec3 low = camera->WorldToScreenPoint({frame.x, frame.y, 0});
    const Vec3 high = camera->WorldToScreenPoint({frame.x + frame.width, frame.y + frame.height, 0});
    return {low.x, low.y, high.x - low.x, high.y - low.y};
  }
};

TEST_F(CameraSizeRoomTest, ABoardThatFitsTheRoomStaysWhereTheAspectPutsIt) {
  KeepRoom(300);
  PopupController::isBoard8x8 = true;
  fitter->SetUp();
  EXPECT_NEAR(camera->orthographicSize, 4 * 2.17f, kTolerance);
  EXPECT_EQ(rig.position(), kRigStart);
}

TEST_F(CameraSizeRoomTest, ABoardTooTallForTheRoomIsDrawnSmallerAndCentredInIt) {
  // 2340 - 200 - 900 = 1240 pixels of room for 11 rows: at most 112.7 pixels a row, the aspect gives 134.8.
  KeepRoom(900);
  PopupController::isBoard8x8 = true;
  fitter->SetUp();
  const UIRect frame = FrameOnScreen();
  EXPECT_NEAR(frame.height, 1240, 0.5f);
  EXPECT_NEAR(frame.y, 900, 0.5f);
  EXPECT_NEAR(frame.x + frame.width / 2, 540, 0.5f);
  // The room's fit is the same however often it runs (it follows the panel for a second after a change).
  fitter->FitToRoom();
  EXPECT_NEAR(FrameOnScreen().y, 900, 0.5f);
  // A room that grows back gives the aspect's fit again.
  fitter->boardRoom->SetOffsetMin({0, 300});
  fitter->FitToRoom();
  EXPECT_NEAR(camera->orthographicSize, 4 * 2.17f, kTolerance);
  EXPECT_EQ(rig.position(), kRigStart);
}

}  // namespace
