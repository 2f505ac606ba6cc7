#pragma once

#include <string>

#include "platform/scene/component_ref.h"
#include "platform/scene/frame_routine.h"
#include "platform/scene/scene_component.h"

class TextLabel;

// The toast panel: one line that shows and closes itself, optionally sliding in and out.
class UIMessage : public Component<UIMessage> {
 public:
  Ref<TextLabel> _label;
  bool _fade = true;

  void Show(const std::string& text, bool fade);
  void DelayClose(float delay);
  FrameRoutine ProcessClose(float delay);

  void RemapReferences(ReferenceRemap& remap) override;
};
