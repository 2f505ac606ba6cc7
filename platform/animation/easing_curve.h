#pragma once

#include <initializer_list>
#include <optional>
#include <vector>

// One authored point of a curve. A missing tangent makes its side of the segment straight.
struct CurveKey {
  CurveKey(float keyTime, float keyValue) : time(keyTime), value(keyValue) {}
  CurveKey(float keyTime, float keyValue, float keyInTangent, float keyOutTangent)
      : time(keyTime), value(keyValue), inTangent(keyInTangent), outTangent(keyOutTangent) {}

  float time;
  float value;
  std::optional<float> inTangent;
  std::optional<float> outTangent;
};

// A curve authored as keyframes, as an editor stores it: Hermite segments between the keys (straight where
// no tangents are given), clamped to the first and last value outside their times. Used as a tween's easing
// (input 0..1) and by components that read a value over time.
class EasingCurve {
 public:
  EasingCurve() = default;
  EasingCurve(std::initializer_list<CurveKey> keys);
  explicit EasingCurve(std::vector<CurveKey> keys);

  // A straight line from (0, 0) to (1, 1).
  static EasingCurve Linear01();

  float Evaluate(float time) const;
  bool empty() const { return keys_.empty(); }
  const std::vector<CurveKey>& keys() const { return keys_; }
  void AddKey(CurveKey key);

 private:
  void SortKeys();
  std::vector<CurveKey> keys_;
};
