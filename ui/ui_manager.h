#pragma once

#include <string>

#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"

class UIMessage;

// Shows the one-line toast.
class UIManager : public Component<UIManager> {
 public:
  static Ref<UIManager> _instance;
  // The cached manager; when there is none (or it is gone) the scene is searched for one first.
  static Ref<UIManager> Instance();

  Ref<UIMessage> panelMessage;

  void ShowMessage(const std::string& text, bool fade, float delay);

  void Start() override;
  void RemapReferences(ReferenceRemap& remap) override;
};
