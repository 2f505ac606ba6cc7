/*
 * Turns the state of the boosters and the lesson into one index each frame, and touches the label
 * and panel only when that index changes.
 */
#include "ui/hint_line.h"

#include "boosters/booster_controller.h"
#include "boosters/tutorial_manager.h"
#include "game/block_controller.h"

int HintLine::WantedEntry() const {
  if (BoosterController::instance) {
    const int armed = static_cast<int>(BoosterController::instance->boosterType);
    // Booster type 2 gives entry 1; 0, or a type past the list, falls through to the lesson.
    if (armed >= 1 && armed <= static_cast<int>(boosterHints.size())) return armed - 1;
  }
  const TutorialManager* lesson = TutorialManager::instance.get();
  if (!lesson || !lesson->isUpdate || !BlockController::instance || !BlockController::instance->tutorial) return -1;
  // The step under way is the last one demonstrated.
  const int step = lesson->countTutorial - 1;
  if (step < 0 || step >= static_cast<int>(lessonSteps.size())) return -1;
  // With three booster hints, countTutorial 2 means step 1 and so entry 4.
  return static_cast<int>(boosterHints.size()) + step;
}

const std::string& HintLine::Entry(int entry) const {
  // Static, because a reference to it is returned.
  static const std::string kNone;
  const auto index = static_cast<std::size_t>(entry);
  if (entry < 0) return kNone;
  // There is no upper check here: the entry must come from WantedEntry(), which bounds it.
  return index < boosterHints.size() ? boosterHints[index] : lessonSteps[index - boosterHints.size()];
}

std::string HintLine::Wanted() const { return Entry(WantedEntry()); }

void HintLine::Update() {
  const int wanted = WantedEntry();
  if (wanted == shown_) return;
  shown_ = wanted;
  if (label) label->SetText(Entry(wanted));
  if (panel) panel.SetActive(wanted >= 0);
}

void HintLine::RemapReferences(ReferenceRemap& remap) {
  remap.Remap(panel);
  remap.Remap(label);
}
