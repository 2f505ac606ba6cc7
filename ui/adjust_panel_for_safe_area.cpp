/*
 * Insets a panel along the screen's long side by its unsafe band plus extras chosen by aspect
 * ratio. Start finds the rectangle and measures; Measure reads the screen and has ComputeInsets
 * derive the margins. Update writes those margins to the rectangle on every call, but measures
 * again only when the screen size has changed.
 */
#include "ui/adjust_panel_for_safe_area.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"
#include "platform/core/number_chars.h"
#include "platform/scene/engine.h"

namespace {

// Shortest text that reads back as the same float: "90", "90.5".
std::string FloatText(float value) {
  char buffer[32];
  auto result = ToChars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace

void AdjustPanelForSafeArea::Start() {
  // A rectangle assigned beforehand is kept; the lookup is only a fallback.
  if (!rectT) rectT = gameObject().GetComponent<RectTransform>();
  Measure();
  const Device& device = Engine::Current().device();
  Log::Info("Width : " + std::to_string(device.screenWidth) + " - Height: " + std::to_string(device.screenHeight));
  Log::Info("Safe Area Width : " + FloatText(device.safeArea.width) +
            " - Height: " + FloatText(device.safeArea.height));
  Log::Info("Width Screen Safe : " + FloatText(widthScreenSafe) +
            ",Height Screen Safe : " + FloatText(heightScreenSafe) + "   ");
}

void AdjustPanelForSafeArea::Measure() {
  const Device& device = Engine::Current().device();
  measuredWidth_ = device.screenWidth;
  measuredHeight_ = device.screenHeight;
  cutouts = device.cutouts;
  // Working with long and short sides makes the result independent of orientation. A 1080 x 2400
  // screen with a safe area 2300 long gives an unsafe band of 100 and a ratio of about 2.22.
  const int longSide = std::max(device.screenWidth, device.screenHeight);
  const int shortSide = std::min(device.screenWidth, device.screenHeight);
  const int safeLongSide = std::max(static_cast<int>(device.safeArea.width), static_cast<int>(device.safeArea.height));
  const float unsafe = static_cast<float>(longSide - safeLongSide);
  widthScreenSafe = unsafe;
  heightScreenSafe = unsafe;
  // Without a short side the ratio falls back to 1, which avoids a division by zero.
  ComputeInsets(shortSide > 0 ? static_cast<float>(longSide) / static_cast<float>(shortSide) : 1.0f);
  // Must come after ComputeInsets, which sets bannerHeight in both of its branches.
  if (!adjustForBannerAd) bannerHeight = 0;
}

void AdjustPanelForSafeArea::ComputeInsets(float screenRatio) {
  // With the default ratioTablet of 1.5, a 4:3 screen (1.33) is a tablet, 16:9 (1.78) is a normal
  // phone whose extras are multiplied by the ratio, and a ratio of 2 or more takes fixed extras.
  if (screenRatio <= ratioTablet) {
    widthSafe = widthScreenSafe + addWidthScreenRatioTablet;
    heightSafe = heightScreenSafe + addHeightcreenRatioTablet;
    bannerHeight = bannerHeightTable;
    offSetMax = originOffSetMax + addOffSetMaxTablet;
    offSetMin = originOffSetMin + addOffSetMinTablet;
  } else {
    bannerHeight = bannerHeightMobile;
    offSetMax = originOffSetMax;
    offSetMin = originOffSetMin;
    if (screenRatio >= 2) {
      widthSafe = widthScreenSafe + addWidthScreenRatioLarge2;
      heightSafe = heightScreenSafe + addHeightcreenRatioLarge2;
    } else {
      widthSafe = widthScreenSafe + addWidthScreenNormal * screenRatio;
      heightSafe = heightScreenSafe + addHeightScreenNormal * screenRatio;
    }
  }
  // Each cutout's height is added to both ends, whichever end it is on: a band of 100 and one
  // cutout 80 high give 180 before extras.
  for (const ScreenRect& cutout : cutouts) {
    widthSafe += cutout.height;
    heightSafe += cutout.height;
  }
}

void AdjustPanelForSafeArea::Update() {
  if (!rectT) return;
  const Device& device = Engine::Current().device();
  // A resized window or a turned phone can change the screen's class and its unsafe bands.
  if (device.screenWidth != measuredWidth_ || device.screenHeight != measuredHeight_) Measure();
  // A square screen counts as portrait. The insets are divided by ratio but the banner height is
  // not: with both insets 100, ratio 2 and a banner of 100, the y offsets become -50 and 50 + 100
  // = 150.
  if (device.screenWidth <= device.screenHeight) {
    rectT->SetOffsetMax({offSetMax.x, -widthSafe / ratio});
    rectT->SetOffsetMin({offSetMin.x, heightSafe / ratio + bannerHeight});
  } else {
    // In landscape the insets move to x, while the banner still raises the lower y offset.
    rectT->SetOffsetMax({-widthSafe / ratio, offSetMax.y});
    rectT->SetOffsetMin({heightSafe / ratio, offSetMin.y + bannerHeight});
  }
}
