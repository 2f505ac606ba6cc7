/*
 * Calls the hold callback only when the combination of wanted and shown changes.
 */
#include "platform/device/screen_wake.h"

void ScreenWake::SetWanted(bool wanted) {
  wanted_ = wanted;
  Apply();
}

void ScreenWake::SetShown(bool shown) {
  shown_ = shown;
  Apply();
}

void ScreenWake::Apply() {
  const bool awake = wanted_ && shown_;
  if (awake == held_) return;
  held_ = awake;
  if (hold_) hold_(awake);
}
