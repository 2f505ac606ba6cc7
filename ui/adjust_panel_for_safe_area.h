#pragma once

#include <vector>

#include "game/scene_handler.h"
#include "platform/core/math_types.h"
#include "platform/device/device.h"
#include "platform/gui/rect_transform.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"

// Keeps an interface panel clear of notches, rounded corners and the banner advertisement: insets its
// margins by the screen's unsafe band plus authored extras per screen class (phone, long phone, tablet).
class AdjustPanelForSafeArea : public Component<AdjustPanelForSafeArea, SceneHandler> {
 public:
  Ref<RectTransform> rectT;
  float widthScreenSafe = 0;
  float heightScreenSafe = 0;
  bool adjustForBannerAd = false;
  float bannerHeightMobile = 100;
  float bannerHeightTable = 100;
  float ratio = 2;
  Vec2 originOffSetMax;
  Vec2 originOffSetMin;
  float addWidthScreenNormal = 0;
  float addHeightScreenNormal = 0;
  float addWidthScreenRatioLarge2 = 0;
  float addHeightcreenRatioLarge2 = 0;
  float addWidthScreenRatioTablet = 0;
  float addHeightcreenRatioTablet = 0;
  Vec2 addOffSetMaxTablet;
  Vec2 addOffSetMinTablet;
  float widthSafe = 0;
  float heightSafe = 0;
  float bannerHeight = 0;
  float ratioTablet = 1.5f;
  Vec2 offSetMax;
  Vec2 offSetMin;
  std::vector<ScreenRect> cutouts;

  void Start() override;
  void Update() override;
  void RemapReferences(ReferenceRemap& remap) override { remap.Remap(rectT); }

 private:
  // The insets for the screen as it is now.
  void Measure();
  void ComputeInsets(float screenRatio);

  int measuredWidth_ = 0;
  int measuredHeight_ = 0;
};
