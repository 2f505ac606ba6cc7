#pragma once

#include "platform/core/content_id.h"
#include "platform/gui/graphic.h"

// An interface image. As `Filled` it shows only the fraction `fillAmount()` of itself, cut by `fillMethod`.
class UIImage : public Component<UIImage, Graphic> {
 public:
  enum class ImageType { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  SpriteId sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  // Clamped to 0..1.
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1;
};
