#include "ui/second_chance.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/scene/engine.h"
#include "ui/popup_controller.h"

namespace {

constexpr float kFullTimeSeconds = 1;

// The digit drawn from the label's image set, whose images are named "0" to "5".
std::string DigitTag(int digit) { return "<sprite name=\"" + std::to_string(digit) + "\">"; }

}  // namespace

void SecondChance::Update() {
  // In the background the player can neither see the offer nor answer it: the count waits for the app.
  if (Application::isPaused()) {
    if (waitingFullTime_) heldFullTime_ += Time::deltaTime();
    return;
  }
  if (!isUpdate) return;
  duration -= Time::deltaTime();
  if (duration <= 0) {
    ShowTime(0, 0);
    isUpdate = false;
    PopupController::instance->OnEventGameEnd();
    if (popupSecondChance) popupSecondChance.SetActive(false);
    return;
  }
  ShowTime(duration, duration * (1 / timeSecondChance));
}

void SecondChance::Show() {
  isUpdate = false;
  ShowTime(timeSecondChance, 1);
  StopRoutineAndClear(countDown_);
  countDown_ = StartRoutine(CountDown());
}

void SecondChance::OnEventReset() {
  // Stopping also drops a count that has not begun yet, so it cannot start behind a closed popup.
  StopRoutineAndClear(countDown_);
  waitingFullTime_ = false;
  isUpdate = false;
  duration = timeSecondChance;
  ShowTime(timeSecondChance, 1);
}

FrameRoutine SecondChance::CountDown() {
  waitingFullTime_ = true;
  heldFullTime_ = 0;
  co_await SecondsWait{kFullTimeSeconds};
  // The time spent in the background meanwhile is added on, until none was.
  while (heldFullTime_ > 0) co_await SecondsWait{std::exchange(heldFullTime_, 0.0f)};
  waitingFullTime_ = false;
  duration = timeSecondChance;
  isUpdate = true;
}

void SecondChance::ShowTime(float seconds, float fill) {
  if (durationText) durationText->SetText(DigitTag(static_cast<int>(std::floor(seconds))));
  if (fillSecondChance) fillSecondChance->SetFillAmount(fill);
}
