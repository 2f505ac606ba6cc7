#pragma once

#include "platform/scene/scene_component.h"

// Transparency and input switches for an interface object and everything under it.
class CanvasGroup : public Component<CanvasGroup> {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Groups above this one have no say over the elements under it.
  bool ignoreParentGroups = false;

  // Whether the enabled groups on this object and its ancestors let its controls be used.
  static bool AllowsInteraction(SceneObject object);
};
