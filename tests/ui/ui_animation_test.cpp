/*
 * Checks UIAnimation on one panel: the easing styles, the animated properties, delays, loops,
 * factories, ids and clean-up. A test makes an animation, by hand with AddScaleAnimation or
 * through a factory, calls Play and lets the headless engine run a number of frames or seconds. It
 * then reads the property from the panel. A second is 60 frames here, so expected values can be
 * worked out from the frame count. Destroyed components leave their references only in a later
 * step.
 */
#include "ui/ui_animation.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "platform/core/log.h"
#include "platform/gui/canvas_group.h"
#include "platform/gui/rect_transform.h"
#include "platform/gui/ui_image.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"
#include "tests/kit/test_services.h"

namespace {

using Type = UIAnimation::Type;

// For values read after an exact number of frames. Tests that run for seconds and read in mid-leg
// use the wider tolerance below, as they may be a frame off.
constexpr float kTolerance = 1e-4f;
// One frame of a 0.5 s leg moves 1/30 of the way.
constexpr float kOneFrameOfHalfSecond = 0.04f;

class UIAnimationTest : public ::testing::Test {
 protected:
  // The panel's starting values differ from one another within each vector, so writing to the
  // wrong axis shows. The property cases below repeat them as otherBefore and have to be changed
  // along with them.
  UIAnimationTest() {
    panel.SetLocalScale({1, 2, 3});
    panel.SetLocalEulerAngles({5, 6, 7});
    rect->anchoredPosition = {3, 4};
    rect->sizeDelta = {100, 200};
    image->color = {0.5f, 0.5f, 0.5f, 1};
  }

  // An animation from 0 to 1 over one second on the panel's scale x.
  Ref<UIAnimation> AddScaleAnimation() {
    Ref<UIAnimation> animation = panel.AddComponent<UIAnimation>();
    animation->type = Type::ScaleX;
    animation->fromValue = 0;
    animation->toValue = 1;
    animation->duration = 1;
    return animation;
  }

  float ScaleX() const { return panel.localScale().x; }

  // The order of these members matters: the engine has to exist before the panel, and the panel
  // before its components. The constructor body then sets values on all three.
  HeadlessEngine headless{TestServices()};
  SceneObject panel = SceneObject::Create("Panel");
  Ref<RectTransform> rect = panel.AddComponent<RectTransform>();
  Ref<UIImage> image = panel.AddComponent<UIImage>();
};

// One style read at one moment of the animation from 0 to 1, so the expected scale is the eased
// progress itself.
struct EasingCase {
  const char* name;
  UIAnimation::Style style;
  int frames;  // of 60 in the one-second animation
  float expected;
};

// GoogleTest finds this by its name and uses it to show the case in its messages; without it the
// parameter would be printed as raw bytes.
void PrintTo(const EasingCase& c, std::ostream* out) { *out << c.name; }

class UIAnimationEasingTest : public UIAnimationTest, public ::testing::WithParamInterface<EasingCase> {};

TEST_P(UIAnimationEasingTest, ValueFollowsTheEasedProgress) {
  Ref<UIAnimation> animation = AddScaleAnimation();
  animation->style = GetParam().style;
  // Overshoots in the middle: a custom curve's value is used unclamped.
  animation->animationCurve = EasingCurve{{0, 0}, {0.5f, 1.5f}, {1, 1}};
  animation->Play();
  headless.Step(GetParam().frames);
  EXPECT_NEAR(ScaleX(), GetParam().expected, kTolerance);
}

// Progress is frames / 60. EaseIn cubes it: 0.25 gives 0.015625 and 0.5 gives 0.125. EaseOut is
// the mirror image, 1 - 0.5³ = 0.875. The custom curve rises from 0 to 1.5 over the first half, so
// a quarter of the way gives 0.75, and half way gives 1.5, beyond the end value.
INSTANTIATE_TEST_SUITE_P(Styles, UIAnimationEasingTest,
                         ::testing::Values(EasingCase{"LinearQuarter", UIAnimation::Style::Linear, 15, 0.25f},
                                           EasingCase{"LinearHalf", UIAnimation::Style::Linear, 30, 0.5f},
                                           EasingCase{"EaseInQuarter", UIAnimation::Style::EaseIn, 15, 0.015625f},
                                           EasingCase{"EaseInHalf", UIAnimation::Style::EaseIn, 30, 0.125f},
                                           EasingCase{"EaseOutHalf", UIAnimation::Style::EaseOut, 30, 0.875f},
                                           EasingCase{"EaseOutEnd", UIAnimation::Style::EaseOut, 60, 1},
                                           EasingCase{"CustomQuarter", UIAnimation::Style::Custom, 15, 0.75f},
                                           EasingCase{"CustomHalf", UIAnimation::Style::Custom, 30, 1.5f}),
                         [](const auto& entry) { return std::string(entry.param.name); });

// One animated property, with functions that read it and a neighbour from the panel. The functions
// run only after the animation has been played, which the Alpha case needs: its CanvasGroup does
// not exist before.
struct PropertyCase {
  Type type;
  std::function<float(SceneObject)> read;
  // A neighbouring value the animation must leave alone, and its value before.
  std::function<float(SceneObject)> readOther;
  float otherBefore;
};

// Indexed by the number of the enum value, so the names have to stand in the order of
// UIAnimation::Type. Color has a name but no case below, since it moves four channels and has a
// test of its own.
const char* const kTypeNames[] = {"PositionX", "PositionY", "ScaleX", "ScaleY", "RotationZ",
                                  "Width",     "Height",    "Color",  "Alpha"};

void PrintTo(const PropertyCase& c, std::ostream* out) { *out << kTypeNames[static_cast<int>(c.type)]; }

// The object must have a RectTransform, as the component is used without a check.
float RectOf(SceneObject o, std::function<float(const RectTransform&)> part) {
  return part(*o.GetComponent<RectTransform>());
}

class UIAnimationPropertyTest : public UIAnimationTest, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(UIAnimationPropertyTest, AnimatesItsPropertyOnly) {
  // From 10 to 20 over one second: 30 frames give 15. The 31 frames after that go one past the
  // end, where the value has to stay at 20.
  Ref<UIAnimation> animation = UIAnimation::CreateAnimation(GetParam().type, panel, false, 10, 20, 1);
  animation->destroyOnFinish = false;  // keeps the group of the Alpha case readable
  animation->Play();
  headless.Step(30);
  EXPECT_NEAR(GetParam().read(panel), 15, kTolerance);
  headless.Step(31);
  EXPECT_NEAR(GetParam().read(panel), 20, kTolerance);
  EXPECT_NEAR(GetParam().readOther(panel), GetParam().otherBefore, kTolerance);
}

// The neighbour is the value most easily hit by mistake: another axis of the same vector, or for
// Alpha the image's own colour alpha beside that of the group.
INSTANTIATE_TEST_SUITE_P(
    Types, UIAnimationPropertyTest,
    ::testing::Values(
        PropertyCase{Type::PositionX,
                     [](SceneObject o) { return RectOf(o, [](auto& r) { return r.anchoredPosition.x; }); },
                     [](SceneObject o) { return RectOf(o, [](auto& r) { return r.anchoredPosition.y; }); }, 4},
        PropertyCase{Type::PositionY,
                     [](SceneObject o) { return RectOf(o, [](auto& r) { return r.anchoredPosition.y; }); },
                     [](SceneObject o) { return RectOf(o, [](auto& r) { return r.anchoredPosition.x; }); }, 3},
        PropertyCase{Type::ScaleX, [](SceneObject o) { return o.localScale().x; },
                     [](SceneObject o) { return o.localScale().y; }, 2},
        PropertyCase{Type::ScaleY, [](SceneObject o) { return o.localScale().y; },
                     [](SceneObject o) { return o.localScale().z; }, 3},
        PropertyCase{Type::RotationZ, [](SceneObject o) { return o.localEulerAngles().z; },
                     [](SceneObject o) { return o.localEulerAngles().x; }, 5},
        PropertyCase{Type::Width, [](SceneObject o) { return RectOf(o, [](auto& r) { return r.sizeDelta.x; }); },
                     [](SceneObject o) { return RectOf(o, [](auto& r) { return r.sizeDelta.y; }); }, 200},
        PropertyCase{Type::Height, [](SceneObject o) { return RectOf(o, [](auto& r) { return r.sizeDelta.y; }); },
                     [](SceneObject o) { return RectOf(o, [](auto& r) { return r.sizeDelta.x; }); }, 100},
        PropertyCase{Type::Alpha, [](SceneObject o) { return o.GetComponent<CanvasGroup>()->alpha; },
                     [](SceneObject o) { return o.GetComponent<UIImage>()->color.a; }, 1}),
    [](const auto& entry) { return std::string(kTypeNames[static_cast<int>(entry.param.type)]); });

TEST_F(UIAnimationTest, ColorMovesEveryChannelWithTheEasingClampedToTheEnds) {
  Ref<UIAnimation> animation = UIAnimation::Color(image, {0, 0, 0, 0}, {1, 0.5f, 0, 1}, 1);
  animation->style = UIAnimation::Style::Custom;
  // The same overshooting curve as in the easing test, but colours do not follow it past the end.
  // At a quarter the progress is 0.75, so red is 0.75 and green 0.5 * 0.75 = 0.375. At half the
  // curve gives 1.5, which is held at 1, and the end colour appears exactly.
  animation->animationCurve = EasingCurve{{0, 0}, {0.5f, 1.5f}, {1, 1}};
  animation->Play();
  headless.Step(15);
  EXPECT_NEAR(image->color.r, 0.75f, kTolerance);
  EXPECT_NEAR(image->color.g, 0.375f, kTolerance);
  headless.Step(15);
  EXPECT_EQ(image->color, (Color{1, 0.5f, 0, 1}));
}

TEST_F(UIAnimationTest, ShortFormsStartFromTheCurrentValueAtPlay) {
  Ref<UIAnimation> color = UIAnimation::Color(image, {1, 1, 1, 1}, 1);
  Ref<UIAnimation> width = UIAnimation::Width(rect, 300, 1);
  // Changed between making the animation and playing it. Starting from black gives red 0.5 half
  // way; the grey it had when the animation was made would give 0.75. The width goes from 100 to
  // 300 and is 200 at that point.
  image->color = {0, 0, 0, 0};
  color->Play();
  width->Play();
  headless.Step(30);
  EXPECT_NEAR(image->color.r, 0.5f, kTolerance);
  EXPECT_NEAR(rect->sizeDelta.x, 200, kTolerance);
}

TEST_F(UIAnimationTest, MissingTargetLogsAndNothingPlays) {
  SceneObject plain = SceneObject::Create("Plain");
  const struct {
    Type type;
    const char* expected;
  } cases[] = {{Type::PositionY, "[UIAnimation] Cannot play PositionY animation on 'Plain': it has no RectTransform"},
               {Type::Height, "[UIAnimation] Cannot play Height animation on 'Plain': it has no RectTransform"},
               {Type::Color, "[UIAnimation] Cannot play Color animation on 'Plain': it has no Graphic"}};
  for (const auto& c : cases) {
    // A new log for each case, so the count of one cannot include a message from the case before.
    CapturedLog log;
    Ref<UIAnimation> animation = UIAnimation::CreateAnimation(c.type, plain, false, 0, 1, 1);
    animation->Play();
    EXPECT_FALSE(animation->IsPlaying()) << c.expected;
    EXPECT_EQ(log.Count(c.expected), 1) << c.expected;
  }
}

TEST_F(UIAnimationTest, ZeroDurationAppliesTheEndAndEndsInTheFirstFrame) {
  Ref<UIAnimation> animation = AddScaleAnimation();
  // Without a duration there is no progress to work out: one frame has to bring the end value, the
  // stop and a single call of the finish callback.
  animation->duration = 0;
  int finished = 0;
  animation->OnAnimationFinished = [&](SceneObject) { ++finished; };
  animation->Play();
  headless.Step();
  EXPECT_EQ(ScaleX(), 1);
  EXPECT_FALSE(animation->IsPlaying());
  EXPECT_EQ(finished, 1);
}

TEST_F(UIAnimationTest, DestroyOnFinishRemovesTheComponentAndTheGroupItAddedAtTheDestructionStep) {
  Ref<UIAnimation> animation = UIAnimation::Alpha(panel, 1, 0, 0.5f);
  SceneObject finishedOn;
  animation->OnAnimationFinished = [&](SceneObject object) { finishedOn = object; };
  animation->Play();
  // Looked up after Play, because the panel had no group and Play adds one. It also stops the
  // group from catching raycasts, and fadeGroupAdded remembers that the group belongs to the
  // animation and has to go with it.
  Ref<CanvasGroup> group = panel.GetComponent<CanvasGroup>();
  ASSERT_TRUE(group);
  EXPECT_FALSE(group->blocksRaycasts);
  EXPECT_TRUE(animation->fadeGroupAdded);
  headless.RunSeconds(0.45);
  EXPECT_TRUE(animation);
  // The total is now 0.55 s, past the 0.5 s fade. The callback has been given the panel, and the
  // references to the animation and to its group have both become empty.
  headless.RunSeconds(0.1);
  EXPECT_EQ(finishedOn, panel);
  EXPECT_FALSE(animation);
  EXPECT_FALSE(panel.GetComponent<CanvasGroup>());
}

TEST_F(UIAnimationTest, DestroyingLeavesAGroupItDidNotAdd) {
  // The panel has its own group before the fade plays, so the fade uses that one, leaves its
  // raycast setting as it was, and does not take it along when destroyed.
  Ref<CanvasGroup> own = panel.AddComponent<CanvasGroup>();
  Ref<UIAnimation> fade = UIAnimation::Alpha(panel, 0, 1);
  Ref<UIAnimation> scale = UIAnimation::ScaleX(rect, 2, 1);
  fade->Play();
  EXPECT_FALSE(fade->fadeGroupAdded);
  EXPECT_TRUE(own->blocksRaycasts);
  UIAnimation::DestroyAllAnimations(panel);
  // The mark is set at once, while the references stay usable until the next frame removes the
  // components. Code that keeps a reference has to look at isDestroyed within that frame.
  EXPECT_TRUE(fade->isDestroyed);
  EXPECT_TRUE(scale->isDestroyed);
  headless.Step();
  EXPECT_FALSE(fade);
  EXPECT_FALSE(scale);
  EXPECT_TRUE(own);
}

TEST_F(UIAnimationTest, RepeatRestartsFromTheStart) {
  Ref<UIAnimation> animation = AddScaleAnimation();
  animation->loopType = UIAnimation::LoopType::Repeat;
  animation->duration = 0.5f;
  animation->Play();
  // One leg of 0.5 s and half of the next. An animation that did not repeat would stand at 1 and
  // no longer be playing.
  headless.RunSeconds(0.75);
  EXPECT_NEAR(ScaleX(), 0.5f, kOneFrameOfHalfSecond);
  EXPECT_TRUE(animation->IsPlaying());
}

TEST_F(UIAnimationTest, RepeatWithTheCurrentValueAsStartMovesOnlyOnce) {
  // The start is read again at each repeat. The first leg goes from 1 to 3; from then on it goes
  // from 3 to 3, so it keeps playing without moving. Had it kept the first start, 0.8 s would give
  // about 2.2.
  Ref<UIAnimation> animation = UIAnimation::ScaleX(rect, 3, 0.5f);
  animation->loopType = UIAnimation::LoopType::Repeat;
  animation->Play();
  headless.RunSeconds(0.55);
  EXPECT_NEAR(ScaleX(), 3, kTolerance);
  headless.RunSeconds(0.25);
  EXPECT_NEAR(ScaleX(), 3, kTolerance);
  EXPECT_TRUE(animation->IsPlaying());
}

TEST_F(UIAnimationTest, ReversePingPongsWithTheDelayBeforeEachLeg) {
  // A start outside the range of 0 to 1, so any write during the first delay would be seen.
  panel.SetLocalScale({5, 2, 3});
  Ref<UIAnimation> animation = AddScaleAnimation();
  animation->loopType = UIAnimation::LoopType::Reverse;
  animation->duration = 0.5f;
  // Wait and leg together take 0.75 s: out from 0.25 to 0.75, back from 1.0 to 1.5, out again from
  // 1.75. The readings below fall in the middle of the legs and within the waits, where the value
  // rests at the end just reached.
  animation->startDelay = 0.25f;
  animation->Play();
  headless.RunSeconds(0.2);
  EXPECT_EQ(ScaleX(), 5) << "untouched while the first delay runs";
  headless.RunSeconds(0.3);  // 0.5 s: half way out
  EXPECT_NEAR(ScaleX(), 0.5f, kOneFrameOfHalfSecond);
  headless.RunSeconds(0.35);  // 0.85 s: waiting before the way back
  EXPECT_EQ(ScaleX(), 1);
  headless.RunSeconds(0.4);  // 1.25 s: half way back
  EXPECT_NEAR(ScaleX(), 0.5f, kOneFrameOfHalfSecond);
  headless.RunSeconds(0.35);  // 1.6 s: waiting before going out again
  EXPECT_EQ(ScaleX(), 0);
  headless.RunSeconds(0.4);  // 2.0 s: out again
  EXPECT_NEAR(ScaleX(), 0.5f, kOneFrameOfHalfSecond);
}

TEST_F(UIAnimationTest, StartOnFirstFrameAppliesTheStartDuringTheDelayAndTimeScaleZeroHoldsIt) {
  Ref<UIAnimation> animation = AddScaleAnimation();
  animation->startDelay = 0.5f;
  animation->startOnFirstFrame = true;
  animation->Play();
  // Play itself writes the start value, taking the scale from 1 to 0 with no frame run. The
  // animation does not count as playing until its delay is over.
  EXPECT_EQ(ScaleX(), 0);
  EXPECT_FALSE(animation->IsPlaying());
  // The delay runs on game time: a second at scale 0 uses up nothing of it, and the 0.55 s
  // afterwards complete the 0.5 s.
  Time::SetTimeScale(0);
  headless.RunSeconds(1);
  EXPECT_FALSE(animation->IsPlaying());
  Time::SetTimeScale(1);
  headless.RunSeconds(0.55);
  EXPECT_TRUE(animation->IsPlaying());
}

TEST_F(UIAnimationTest, PlayingAgainDuringTheDelayWaitsTheWholeDelayAgain) {
  Ref<UIAnimation> animation = AddScaleAnimation();
  animation->startDelay = 0.5f;
  animation->Play();
  headless.RunSeconds(0.3);
  // The first delay would have ended at 0.5 s. Played again at 0.3 s, the animation waits until
  // 0.8 s, so it is still waiting at 0.6 s and plays at 0.85 s.
  animation->Play();
  headless.RunSeconds(0.3);
  EXPECT_FALSE(animation->IsPlaying());
  headless.RunSeconds(0.25);
  EXPECT_TRUE(animation->IsPlaying());
}

TEST_F(UIAnimationTest, FactoriesReuseTheLiveAnimationOfTheirType) {
  Ref<UIAnimation> first = UIAnimation::ScaleX(rect, 2, 1);
  EXPECT_TRUE(first->useCurrentFrom);
  EXPECT_TRUE(first->destroyOnFinish);
  // Same object and same type, so the factory hands back the first animation with new settings.
  // Giving a start value also switches off useCurrentFrom, which the short form had turned on.
  // References from earlier calls therefore see their animation change.
  Ref<UIAnimation> second = UIAnimation::ScaleX(rect, 0.5f, 3, 0.25f);
  EXPECT_EQ(first, second);
  EXPECT_FALSE(second->useCurrentFrom);
  EXPECT_EQ(second->fromValue, 0.5f);
  EXPECT_EQ(second->toValue, 3);
  EXPECT_EQ(second->duration, 0.25f);
  Ref<UIAnimation> other = UIAnimation::ScaleY(rect, 2, 1);
  EXPECT_FALSE(other == first);
  // Two and not three: one for ScaleX, used twice, and one for ScaleY.
  EXPECT_EQ(panel.GetComponents<UIAnimation>().size(), 2u);

  // No frame has run yet, so the destroyed animation may still be on the panel. The factory and
  // GetAnimation both have to pass over it and use the new one.
  first->DestroyAnimation();
  Ref<UIAnimation> fresh = UIAnimation::ScaleX(rect, 2, 1);
  EXPECT_FALSE(fresh == first);
  EXPECT_EQ(UIAnimation::GetAnimation(panel, Type::ScaleX), fresh);
}

TEST_F(UIAnimationTest, ByIdOperationsActOnMatchingAnimationsOfTheObjectItself) {
  SceneObject child = SceneObject::Create("Child", panel);
  child.AddComponent<RectTransform>();
  // Has the same id but sits on a child, so neither the search nor PlayAllById on the panel may
  // reach it.
  Ref<UIAnimation> inChild = child.AddComponent<UIAnimation>();
  inChild->id = "show";
  Ref<UIAnimation> shown = AddScaleAnimation();
  shown->id = "show";
  // Same type and same object as shown; only the id tells them apart.
  Ref<UIAnimation> other = AddScaleAnimation();
  other->id = "hide";

  EXPECT_EQ(UIAnimation::GetAnimationsById(panel, "show"), (std::vector<Ref<UIAnimation>>{shown}));
  UIAnimation::PlayAllById(panel, "show");
  EXPECT_TRUE(shown->IsPlaying());
  EXPECT_FALSE(other->IsPlaying());
  EXPECT_FALSE(inChild->IsPlaying());
  headless.Step(30);
  UIAnimation::StopAllById(panel, "show");
  // Stopping leaves the scale where it was, neither at the start nor at the end, and ten more
  // frames do not move it.
  const float stoppedAt = ScaleX();
  headless.Step(10);
  EXPECT_FALSE(shown->IsPlaying());
  EXPECT_EQ(ScaleX(), stoppedAt);
}

TEST_F(UIAnimationTest, PlayOnStartPlaysBeforeTheFirstFrame) {
  Ref<UIAnimation> animation = AddScaleAnimation();
  animation->playOnStart = true;
  // Exactly 30 of 60 frames have to count. Starting one frame late would give about 0.483, well
  // outside the tolerance.
  headless.Step(30);
  EXPECT_NEAR(ScaleX(), 0.5f, kTolerance);
}

}  // namespace
