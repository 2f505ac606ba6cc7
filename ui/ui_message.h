#pragma once

#include <string>

#include "platform/component_ref.h"
#include "platform/frame_routine.h"
#include "platform/scene_component.h"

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
