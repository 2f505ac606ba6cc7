/*
 * Checks the margins a panel gets from the screen size, the safe area, the cutouts and the room
 * for a banner ad. Each test describes a screen on the simulated device, adds the fitter to a
 * panel, steps one frame and reads the offsets of the panel's RectTransform. The fitter's fields
 * are set before that frame, because the first step already applies them. Later tests cover the
 * log at start and a screen that changes shape while running.
 */
#include "ui/adjust_panel_for_safe_area.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/gui/rect_transform.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/scene_object.h"
#include "tests/kit/test_services.h"

namespace {

// Allows for float rounding in the ratio; 16/9, for example, has no exact float value.
constexpr float kTolerance = 1e-3f;

struct SafeAreaCase {
  const char* name;
  int width;
  int height;
  ScreenRect safeArea;
  std::vector<ScreenRect> cutouts;
  bool banner;
  // Expected distance from the top right corner; negative values move the edge inwards, while
  // offsetMin uses positive values for the bottom left.
  Vec2 offsetMax;
  Vec2 offsetMin;
};

// GoogleTest picks this up by its name and prints the case's name on failure instead of the raw
// bytes of the struct.
void PrintTo(const SafeAreaCase& c, std::ostream* out) { *out << c.name; }

class AdjustPanelForSafeAreaTest : public ::testing::TestWithParam<SafeAreaCase> {
 protected:
  // Authored values as a scene would set them.
  void Author(AdjustPanelForSafeArea& fitter) {
    // Nearly all the values differ from one another, so a result built from the wrong field shows
    // up as a wrong number.
    fitter.originOffSetMax = {-7, 0};
    fitter.originOffSetMin = {7, 0};
    fitter.addWidthScreenNormal = 5;
    fitter.addHeightScreenNormal = 6;
    fitter.addWidthScreenRatioLarge2 = 10;
    fitter.addHeightcreenRatioLarge2 = 20;
    fitter.addWidthScreenRatioTablet = 30;
    fitter.addHeightcreenRatioTablet = 40;
    fitter.addOffSetMaxTablet = {1, 2};
    fitter.addOffSetMinTablet = {3, 4};
    fitter.bannerHeightMobile = 100;
    fitter.bannerHeightTable = 80;
  }

  HeadlessEngine headless{TestServices()};
};

TEST_P(AdjustPanelForSafeAreaTest, MarginsKeepThePanelClear) {
  const SafeAreaCase& c = GetParam();
  Device& device = headless.engine().device();
  device.screenWidth = c.width;
  device.screenHeight = c.height;
  device.safeArea = c.safeArea;
  device.cutouts = c.cutouts;
  SceneObject panel = SceneObject::Create("SafeArea");
  Ref<RectTransform> rect = panel.AddComponent<RectTransform>();
  Ref<AdjustPanelForSafeArea> fitter = panel.AddComponent<AdjustPanelForSafeArea>();
  Author(*fitter);
  fitter->adjustForBannerAd = c.banner;
  // One frame is enough for the fitter to run and write its offsets.
  headless.Step();
  EXPECT_NEAR(rect->offsetMax().x, c.offsetMax.x, kTolerance);
  EXPECT_NEAR(rect->offsetMax().y, c.offsetMax.y, kTolerance);
  EXPECT_NEAR(rect->offsetMin().x, c.offsetMin.x, kTolerance);
  EXPECT_NEAR(rect->offsetMin().y, c.offsetMin.y, kTolerance);
}

// BannerPhone has a ratio of 1.778, which gives 5 x 1.778 / 2 = 4.44 above and 6 x 1.778 / 2 + 100
// = 105.33 below. BannerTablet does not scale by ratio: 30 / 2 = 15 above, 40 / 2 + 80 = 100
// below, and the sides are -7 + 1 = -6 and 7 + 3 = 10. NotchLandscape has no cutout, so (90 + 10)
// / 2 = 50 and (90 + 20) / 2 = 55 take the place of the side margins of 7.
INSTANTIATE_TEST_SUITE_P(
    Screens, AdjustPanelForSafeAreaTest,
    ::testing::Values(
        // 90 px notch reported as a cutout too, ratio above 2: insets 90 + 10 + 90 and 90 + 20 + 90, halved.
        SafeAreaCase{"NotchPhone", 1080, 2340, {0, 0, 1080, 2250}, {{400, 2250, 280, 90}}, false, {-7, -95}, {7, 100}},
        // Ordinary phone (ratio 16:9) with a banner: extras per unit of ratio, banner room below.
        SafeAreaCase{"BannerPhone",
                     1080,
                     1920,
                     {0, 0, 1080, 1920},
                     {},
                     true,
                     {-7, -5 * (16 / 9.0f) / 2},
                     {7, 6 * (16 / 9.0f) / 2 + 100}},
        // Tablet with a banner: tablet extras, margins and banner room.
        SafeAreaCase{"BannerTablet", 1536, 2048, {0, 0, 1536, 2048}, {}, true, {-6, -15}, {10, 100}},
        // Landscape phone with the notch at the side: the insets move to the sides.
        SafeAreaCase{"NotchLandscape", 2340, 1080, {90, 0, 2250, 1080}, {}, false, {-50, 0}, {55, 0}}),
    [](const auto& entry) { return std::string(entry.param.name); });

TEST(AdjustPanelForSafeAreaLog, StartLogsTheScreenTheSafeAreaAndTheUnsafeBand) {
  HeadlessEngine headless{TestServices()};
  // The height leaves 2340 - 2250.5 = 89.5, which the log shows rounded to 90, whereas the safe
  // height itself is printed with its fraction.
  headless.engine().device().safeArea = {0, 80, 1080, 2250.5f};
  SceneObject panel = SceneObject::Create("SafeArea");
  panel.AddComponent<RectTransform>();
  panel.AddComponent<AdjustPanelForSafeArea>();
  // Starts after the components are added, so the list holds just what the first frame logs.
  CapturedLog log;
  headless.Step();
  EXPECT_EQ(log.Texts(),
            (std::vector<std::string>{"Width : 1080 - Height: 2340", "Safe Area Width : 1080 - Height: 2250.5",
                                      "Width Screen Safe : 90,Height Screen Safe : 90   "}));
}

// A window resized from a phone's shape to a tablet's takes the tablet's insets and banner room, and back.
TEST_F(AdjustPanelForSafeAreaTest, AResizedScreenTakesTheInsetsOfItsNewShape) {
  // Shares the parameterised fixture for its engine and authored values but runs as a plain test,
  // so GetParam must not be called here.
  Device& device = headless.engine().device();
  device.screenWidth = 1080;
  device.screenHeight = 1920;
  device.safeArea = {0, 0, 1080, 1920};
  SceneObject panel = SceneObject::Create("SafeArea");
  Ref<RectTransform> rect = panel.AddComponent<RectTransform>();
  Ref<AdjustPanelForSafeArea> fitter = panel.AddComponent<AdjustPanelForSafeArea>();
  Author(*fitter);
  fitter->adjustForBannerAd = true;
  headless.Step();
  EXPECT_NEAR(rect->offsetMin().y, 6 * (16 / 9.0f) / 2 + 100, kTolerance);
  device.screenWidth = 1536;
  device.screenHeight = 2048;
  device.safeArea = {0, 0, 1536, 2048};
  // The fitter has already run once; a single frame after the resize must be enough to fit the
  // panel again.
  headless.Step();
  EXPECT_NEAR(rect->offsetMin().x, 10, kTolerance);
  EXPECT_NEAR(rect->offsetMin().y, 100, kTolerance);
  device.screenWidth = 1080;
  device.screenHeight = 1920;
  device.safeArea = {0, 0, 1080, 1920};
  headless.Step();
  // Back at 7 and not 10: each fit starts from the authored margins, so the tablet's extra 3 must
  // not pile up on the earlier result.
  EXPECT_NEAR(rect->offsetMin().x, 7, kTolerance);
  EXPECT_NEAR(rect->offsetMin().y, 6 * (16 / 9.0f) / 2 + 100, kTolerance);
}

}  // namespace
