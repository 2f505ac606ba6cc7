#include "ui/camera_size.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/device/device.h"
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
  if (backGround) originBGPosition = backGround.position();
  if (PopupController::instance) PopupController::instance->AddSetUpWhenPlay(*this);
  if (MultipleWindow::instance) MultipleWindow::instance->AddWindowChange(*this);
}

void CameraSize::RemapReferences(ReferenceRemap& remap) {
  remap.Remap(cameraObj);
  remap.Remap(backGround);
}

void CameraSize::SetUp() {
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
  Initialize();
}

void CameraSize::Initialize() {
  const Device& device = Engine::Current().device();
  // A minimised window has no size; keep the last fit.
  if (device.screenWidth <= 0 || device.screenHeight <= 0) return;
  aspect = RoundToHundredths(static_cast<double>(device.screenHeight) / device.screenWidth);
  float base = sizeCamera;
  if (aspect <= 1.1f) {
    base = sizeCamera + aspect + 2.5f;
  } else if (aspect <= 1.5f) {
    base = sizeCamera + aspect - 0.5f;
  }
  if (cameraObj) cameraObj->orthographicSize = base * aspect + sizeCameraInBoard10x12;
}
