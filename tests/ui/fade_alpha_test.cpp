/*
 * Samples an image's alpha at chosen times against a fade curve, and checks that the fade leaves
 * the colour's other channels as they were set.
 */
#include "ui/fade_alpha.h"

#include <gtest/gtest.h>

#include "platform/gui/ui_image.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/scene_object.h"
#include "tests/kit/test_services.h"

namespace {

// One frame moves the curve below by 1/30.
constexpr float kOneFrame = 0.04f;

TEST(FadeAlphaTest, AlphaFollowsTheCurveAndRepeatsEverySecond) {
  HeadlessEngine headless{TestServices()};
  SceneObject hint = SceneObject::Create("Hint");
  Ref<UIImage> image = hint.AddComponent<UIImage>();
  image->color = {0.2f, 0.4f, 0.6f, 1};
  Ref<FadeAlpha> fade = hint.AddComponent<FadeAlpha>();
  fade->fadeCurve = EasingCurve{{0, 0}, {0.5f, 1}, {1, 0}};

  headless.RunSeconds(0.25);
  EXPECT_NEAR(image->color.a, 0.5f, kOneFrame);
  headless.RunSeconds(0.25);
  EXPECT_NEAR(image->color.a, 1, kOneFrame);
  // 1.25 s in all, a quarter second into the second round: the curve, climbing from 0 to 1 over
  // its first half second, is at 0.5 again.
  headless.RunSeconds(0.75);
  EXPECT_NEAR(image->color.a, 0.5f, kOneFrame);
  EXPECT_EQ(image->color.r, 0.2f);
  EXPECT_EQ(image->color.g, 0.4f);
  EXPECT_EQ(image->color.b, 0.6f);
}

}  // namespace
