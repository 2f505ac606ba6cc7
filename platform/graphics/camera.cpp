#include "platform/graphics/camera.h"

#include <algorithm>

#include "platform/device/device.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace {

constexpr const char* kMainCameraTag = "MainCamera";

}  // namespace

// A minimised window can report a zero size; one pixel keeps the conversions finite.
int Camera::pixelWidth() const { return std::max(1, Engine::Current().device().screenWidth); }
int Camera::pixelHeight() const { return std::max(1, Engine::Current().device().screenHeight); }

float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Vec3 eye = gameObject().position();
  const float halfHeight = orthographicSize;
  const float halfWidth = orthographicSize * aspect();
  const float u = screen.x / static_cast<float>(pixelWidth()) * 2 - 1;
  const float v = screen.y / static_cast<float>(pixelHeight()) * 2 - 1;
  return {eye.x + u * halfWidth, eye.y + v * halfHeight, eye.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 eye = gameObject().position();
  const float halfHeight = orthographicSize;
  const float halfWidth = orthographicSize * aspect();
  const float u = (world.x - eye.x) / halfWidth;
  const float v = (world.y - eye.y) / halfHeight;
  return {(u + 1) / 2 * static_cast<float>(pixelWidth()), (v + 1) / 2 * static_cast<float>(pixelHeight()),
          world.z - eye.z};
}

// The answer depends only on which cameras exist, are active and enabled, and on tags, all of which
// move the scene's structure version (cameras are watched); between changes the found camera is reused.
Camera* Camera::main() {
  struct Cached {
    std::uint64_t version = 0;
    Ref<Camera> camera;
    bool valid = false;
  };
  static Cached cached;
  static const bool registered = [] {
    Engine::RegisterStaticReset([] { cached = {}; });
    return true;
  }();
  (void)registered;
  Scene& scene = Engine::Current().scene();
  if (cached.valid && cached.version == scene.structureVersion()) return cached.camera.get();
  Camera* tagged = nullptr;
  Camera* any = nullptr;
  scene.ForEachComponent([&](SceneComponent& component) {
    if (tagged) return;
    auto* camera = scene_detail::ComponentCast<Camera>(&component);
    if (!camera || !camera->isActiveAndEnabled()) return;
    if (camera->gameObject().CompareTag(kMainCameraTag)) {
      tagged = camera;
    } else if (!any) {
      any = camera;
    }
  });
  Camera* found = tagged ? tagged : any;
  cached = {scene.structureVersion(), Ref<Camera>(found), true};
  return found;
}
