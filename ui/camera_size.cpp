/*
 * Sizes and places an orthographic camera for the screen shape and the board in play. Start
 * records the authored positions and registers for play set-up and window changes, so it must run
 * before SetUp, which shifts from those positions and calls Initialize. Initialize derives a size
 * from the aspect, and FitToRoom corrects it if the board's frame leaves its room. The uncorrected
 * fit is kept apart from the live camera, so the correction can be repeated.
 */
#include "ui/camera_size.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/gui/ui_layout.h"
#include "platform/scene/engine.h"
#include "ui/multiple_window.h"
#include "ui/popup_controller.h"

namespace {

constexpr Vec3 kLargeBoardCameraShift{1, 0.7f, 0};
constexpr Vec3 kLargeBoardBackgroundShift{0.3f, 0, 0};
constexpr float kLargeBoardExtraSize = 2;

// Nearest hundredth, halves to even (the default rounding mode).
float RoundToHundredths(double value) { return static_cast<float>(std::nearbyint(value * 100) / 100); }

}  // namespace

void CameraSize::Start() {
  if (!cameraObj) Log::Warning("CameraSize on '" + gameObject().name() + "' has no camera to size");
  originPosition = gameObject().position();
  // Lets a window change that comes before SetUp fit from the authored position.
  fittedPosition_ = originPosition;
  if (backGround) originBGPosition = backGround.position();
  if (PopupController::instance) PopupController::instance->AddSetUpWhenPlay(*this);
  if (MultipleWindow::instance) MultipleWindow::instance->AddWindowChange(*this);
}

void CameraSize::RemapReferences(ReferenceRemap& remap) {
  remap.Remap(cameraObj);
  remap.Remap(backGround);
  remap.Remap(boardRoom);
}

void CameraSize::SetUp() {
  // Starting from the recorded origins, not the current positions, keeps repeated set-ups from
  // adding up the shifts.
  Vec3 cameraPosition = originPosition;
  Vec3 backgroundPosition = originBGPosition;
  sizeCameraInBoard10x12 = 0;
  if (!PopupController::isBoard8x8) {
    cameraPosition = cameraPosition + kLargeBoardCameraShift;
    backgroundPosition = backgroundPosition + kLargeBoardBackgroundShift;
    sizeCameraInBoard10x12 = kLargeBoardExtraSize;
  }
  gameObject().SetPosition(cameraPosition);
  if (backGround) backGround.SetPosition(backgroundPosition);
  // Must be set before Initialize, which ends by calling FitToRoom, a reader of this position.
  fittedPosition_ = cameraPosition;
  Initialize();
}

void CameraSize::Initialize() {
  const Device& device = Engine::Current().device();
  // A minimised window has no size; keep the last fit.
  if (device.screenWidth <= 0 || device.screenHeight <= 0) return;
  aspect = RoundToHundredths(static_cast<double>(device.screenHeight) / device.screenWidth);
  float base = sizeCamera;
  // With sizeCamera 5, a square window gives (5 + 1 + 2.5) * 1 = 8.5, a 768 x 1024 screen (5 +
  // 1.33 - 0.5) * 1.33 = 7.75, and a 1080 x 1920 screen, above both limits, 5 * 1.78 = 8.9.
  if (aspect <= 1.1f) {
    base = sizeCamera + aspect + 2.5f;
  } else if (aspect <= 1.5f) {
    base = sizeCamera + aspect - 0.5f;
  }
  fittedSize_ = base * aspect + sizeCameraInBoard10x12;
  if (cameraObj) cameraObj->orthographicSize = fittedSize_;
  scene_detail::NoteVisualChange();
  FitToRoom();
}

void CameraSize::FitToRoom() {
  const Device& device = Engine::Current().device();
  // A fittedSize_ of 0 means that Initialize has not produced a fit yet.
  if (!cameraObj || !boardRoom || fittedSize_ <= 0 || device.screenWidth <= 0 || device.screenHeight <= 0) return;
  const std::optional<UIRect> found =
      ui_layout::ScreenRect(boardRoom->gameObject(), device.screenWidth, device.screenHeight);
  if (!found || found->width <= 0 || found->height <= 0) return;
  const UIRect& room = *found;
  const UIRect& frame = PopupController::isBoard8x8 ? boardFrame8x10 : boardFrame10x12;
  // A frame without a size turns the correction off and would otherwise be a zero divisor below.
  if (frame.width <= 0 || frame.height <= 0) return;
  const float width = static_cast<float>(device.screenWidth);
  const float height = static_cast<float>(device.screenHeight);
  // Screen pixels per world unit, and where a world point lands, for a camera at `at` of half-height `size`.
  auto unitOf = [height](float size) { return height / (2 * size); };
  auto screenX = [width](float x, float at, float unit) { return (x - at) * unit + width / 2; };
  auto screenY = [height](float y, float at, float unit) { return (y - at) * unit + height / 2; };
  // A rounding's worth of slack: a board that fits stays exactly where the aspect put it.
  constexpr float kSlack = 0.5f;
  // The orthographic size is half the view's height, so a screen 1920 high at size 10 has 96
  // pixels per unit.
  float unit = unitOf(fittedSize_);
  const bool inside = screenX(frame.x, fittedPosition_.x, unit) >= room.x - kSlack &&
                      screenX(frame.x + frame.width, fittedPosition_.x, unit) <= room.x + room.width + kSlack &&
                      screenY(frame.y, fittedPosition_.y, unit) >= room.y - kSlack &&
                      screenY(frame.y + frame.height, fittedPosition_.y, unit) <= room.y + room.height + kSlack;
  scene_detail::NoteVisualChange();
  if (inside) {
    // Restores the aspect's fit, since an earlier call may have shrunk the view for a smaller
    // room.
    cameraObj->orthographicSize = fittedSize_;
    gameObject().SetPosition(fittedPosition_);
    return;
  }
  // The smallest scale fits the frame both ways and never enlarges the board beyond the aspect's
  // fit. With unit 96, a 900 x 1200 room and a 10 x 12 frame, the choices are 96, 90 and 100; 90
  // wins, and a height of 1920 gives size 10.67.
  unit = std::min({unit, room.width / frame.width, room.height / frame.height});
  cameraObj->orthographicSize = height / (2 * unit);
  // The frame's centre on the room's centre.
  const float centreX = frame.x + frame.width / 2 - (room.x + room.width / 2 - width / 2) / unit;
  // This is screenY solved for the camera: at 90 pixels per unit, a room centre 90 pixels above
  // the screen's centre puts the camera 1 unit below the frame's centre.
  const float centreY = frame.y + frame.height / 2 - (room.y + room.height / 2 - height / 2) / unit;
  gameObject().SetPosition({centreX, centreY, fittedPosition_.z});
}
