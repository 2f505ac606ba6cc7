#include "platform/gui/ui_image.h"

#include <algorithm>

void UIImage::SetFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }
