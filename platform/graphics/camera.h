#pragma once

#include "platform/core/math_types.h"
#include "platform/scene/scene_component.h"

// An orthographic camera looking along +z from its object's position (the camera is never rotated).
// It fills the device screen, so its aspect is the screen's width / height.
class Camera : public Component<Camera> {
 public:
  // Half the visible height, in world units.
  float orthographicSize = 5;

  float aspect() const;
  int pixelWidth() const;
  int pixelHeight() const;

  // Screen pixels (origin bottom left) to world; the screen z is the distance in front of the camera.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;

  // The first active camera tagged "MainCamera", or the first active camera when none is tagged.
  static Camera* main();

  bool WatchedByLookups() const override { return true; }
};
