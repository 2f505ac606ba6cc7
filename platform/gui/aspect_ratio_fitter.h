#pragma once

#include <cstdint>

#include "platform/core/math_types.h"
#include "platform/scene/scene_component.h"

// Sizes its element to a fixed width / height inside its parent's rectangle, centred on its anchors:
// either the largest that fits (the whole picture shows) or the smallest that covers the parent (no bare
// edge shows, the overflow is cut by the screen). A picture laid out with it never stretches.
class AspectRatioFitter : public Component<AspectRatioFitter> {
 public:
  enum class AspectMode { FitInParent, EnvelopeParent };

  AspectMode aspectMode = AspectMode::FitInParent;
  float aspectRatio = 1;

  void Update() override;

 private:
  // What the last layout was made from. Every change that could move the parent's rectangle shows in
  // the scene's visual version, so while these hold the layout would come out the same.
  struct LaidOutFrom {
    std::uint64_t visualVersion = 0;
    int screenWidth = 0;
    int screenHeight = 0;
    AspectMode aspectMode = AspectMode::FitInParent;
    float aspectRatio = 0;
    Vec2 anchorMin;
    Vec2 anchorMax;
    friend bool operator==(const LaidOutFrom&, const LaidOutFrom&) = default;
  };
  bool laidOut_ = false;
  LaidOutFrom laidOutFrom_;
};
