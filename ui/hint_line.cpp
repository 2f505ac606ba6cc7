#include "ui/hint_line.h"

#include "boosters/booster_controller.h"
#include "boosters/tutorial_manager.h"
#include "game/block_controller.h"

std::string HintLine::Wanted() const {
  if (BoosterController::instance) {
    const int armed = static_cast<int>(BoosterController::instance->boosterType);
    if (armed >= 1 && armed <= static_cast<int>(boosterHints.size())) return boosterHints[armed - 1];
  }
  const TutorialManager* lesson = TutorialManager::instance.get();
  if (!lesson || !lesson->isUpdate || !BlockController::instance || !BlockController::instance->tutorial) return {};
  // The step under way is the last one demonstrated.
  const int step = lesson->countTutorial - 1;
  if (step < 0 || step >= static_cast<int>(lessonSteps.size())) return {};
  return lessonSteps[static_cast<std::size_t>(step)];
}

void HintLine::Update() {
  std::string wanted = Wanted();
  if (wanted == shown_) return;
  shown_ = std::move(wanted);
  if (label) label->SetText(shown_);
  if (panel) panel.SetActive(!shown_.empty());
}

void HintLine::RemapReferences(ReferenceRemap& remap) {
  remap.Remap(panel);
  remap.Remap(label);
}
