#pragma once

#include <string>
#include <vector>

#include "platform/core/math_types.h"
#include "platform/scene/scene_object.h"

// One keyed value of a clip track; the keys of a track are authored in time order.
struct VectorKey {
  float time = 0;
  Vec3 value;
};

// A keyframed clip for a legacy animation: tracks of the object's local position, local scale and local
// Euler rotation, each straight between its keys. An empty track leaves that property alone.
struct AnimationClip {
  std::string name;
  bool loop = false;
  // Hides the object when the clip has played to its end (effects that show themselves once).
  bool deactivateAtEnd = false;
  std::vector<VectorKey> position;
  std::vector<VectorKey> scale;
  std::vector<VectorKey> rotation;

  // The time of the last key of any track.
  float length() const;
  // Puts the object in the pose of time `time` (clamped to the keys).
  void Sample(SceneObject object, float time) const;
};
