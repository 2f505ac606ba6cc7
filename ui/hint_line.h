#pragma once

#include <string>
#include <vector>

#include "platform/gui/text_label.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"
#include "platform/scene/scene_object.h"

// One short line of words over the board's top row, which is empty whenever the player may act: what the
// lesson's step asks while its hand shows it, and how to use an armed booster until it is used or
// disarmed. The booster's words win over the lesson's.
class HintLine : public Component<HintLine> {
 public:
  SceneObject panel;
  Ref<TextLabel> label;
  // One per step of the lesson, in order.
  std::vector<std::string> lessonSteps;
  // By booster: the hammer, the sword, the free move.
  std::vector<std::string> boosterHints;

  void Update() override;
  void RemapReferences(ReferenceRemap& remap) override;

  // The words the line shows now; empty when it hides.
  std::string Wanted() const;

 private:
  // Which words are wanted: a booster's hint, then the lesson's steps, counted on from there; -1 for none.
  int WantedEntry() const;
  const std::string& Entry(int entry) const;

  int shown_ = -1;
};
