/*
 * Clamps the fill before comparing, so repeated out-of-range values mark no further change.
 */
#include "platform/gui/ui_image.h"

#include <algorithm>

void UIImage::SetFillAmount(float amount) {
  const float clamped = std::clamp(amount, 0.0f, 1.0f);
  if (clamped == fillAmount_) return;
  fillAmount_ = clamped;
  scene_detail::NoteVisualChange();
}
