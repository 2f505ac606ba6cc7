#pragma once

#include <vector>

#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_object.h"

// The scene's block templates by width code (width - 1) and the floating combo-text template.
class TemplateManager : public Component<TemplateManager> {
 public:
  static Ref<TemplateManager> instance;

  std::vector<SceneObject> blocks;
  SceneObject textEffectTemplate;

  void Awake() override;
};
