#pragma once

#include "platform/scene/scene_component.h"

// Base of components that carry an editing aid; the aid does nothing while the game runs.
// Derive as `class Foo : public Component<Foo, SceneHandler>`.
class SceneHandler : public SceneComponent {
 public:
  virtual void GUIEditor() {}
};
