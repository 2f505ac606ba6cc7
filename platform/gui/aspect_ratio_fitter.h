#pragma once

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
};
