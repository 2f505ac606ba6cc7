/*
 * Poses an object from keyed tracks: Sample interpolates each track that has keys and writes the
 * matching local property, and length takes the latest key time of the three.
 */
#include "platform/animation/animation_clip.h"

#include <algorithm>

namespace {

// The keys must not be empty, which Sample checks first.
Vec3 ValueAt(const std::vector<VectorKey>& keys, float time) {
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // The time now lies strictly between the end keys, so `next` has a key before it. From 0 at time
  // 0 to 10 at time 2, time 0.5 gives 2.5.
  auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const VectorKey& key) { return t < key.time; });
  const VectorKey& a = *(next - 1);
  const VectorKey& b = *next;
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  return a.value + (b.value - a.value) * ((time - a.time) / span);
}

float LastTime(const std::vector<VectorKey>& keys) { return keys.empty() ? 0 : keys.back().time; }

}  // namespace

float AnimationClip::length() const { return std::max({LastTime(position), LastTime(scale), LastTime(rotation)}); }

void AnimationClip::Sample(SceneObject object, float time) const {
  if (!position.empty()) object.SetLocalPosition(ValueAt(position, time));
  if (!scale.empty()) object.SetLocalScale(ValueAt(scale, time));
  if (!rotation.empty()) object.SetLocalEulerAngles(ValueAt(rotation, time));
}
