/*
 * Keeps curve keys in time order and interpolates between them. The constructors and AddKey sort
 * after each change, which the binary search in Evaluate relies on.
 */
#include "platform/animation/easing_curve.h"

#include <algorithm>

EasingCurve::EasingCurve(std::initializer_list<CurveKey> keys) : keys_(keys) { SortKeys(); }

EasingCurve::EasingCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) { SortKeys(); }

EasingCurve EasingCurve::Linear01() { return EasingCurve{{0, 0}, {1, 1}}; }

void EasingCurve::AddKey(CurveKey key) {
  keys_.push_back(key);
  SortKeys();
}

void EasingCurve::SortKeys() {
  // Stable, so keys of equal time keep the order given; between the end keys they form a step, and
  // Evaluate takes the last one's value at that time.
  std::stable_sort(keys_.begin(), keys_.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

float EasingCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  auto next =
      std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const CurveKey& key) { return t < key.time; });
  const CurveKey& a = *(next - 1);
  const CurveKey& b = *next;
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  // A secant slope as tangent turns the Hermite segment into the straight line between the keys.
  float secant = (b.value - a.value) / span;
  // Slopes are per unit of time, so the span scales them to s, which runs from 0 to 1. Keys (0, 0)
  // and (2, 4) without tangents give m0 = m1 = 4, and time 0.5 yields 1.
  float m0 = a.outTangent.value_or(secant) * span;
  float m1 = b.inTangent.value_or(secant) * span;
  float s = (time - a.time) / span;
  float s2 = s * s;
  float s3 = s2 * s;
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * m0 + (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * m1;
}
