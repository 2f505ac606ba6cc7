/*
 * Checks tweens by running a headless engine frame by frame: a test starts tweens or delayed
 * calls, steps a chosen number of frames and compares the positions, alphas, scales or callback
 * counts. The engine runs at 60 frames a second, so the expected values follow from the frame
 * count, the duration and the easing formula. Values along the way are compared with a small
 * tolerance, while end values are mostly compared exactly, because a finished tween must land on
 * its target. The last test evaluates easing curves directly and needs no engine.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/animation/easing_curve.h"
#include "platform/animation/tween.h"
#include "platform/core/log.h"
#include "platform/graphics/sprite_renderer.h"
#include "platform/gui/canvas_group.h"
#include "platform/gui/text_label.h"
#include "platform/gui/ui_image.h"
#include "platform/headless/headless_engine.h"
#include "platform/scene/engine.h"
#include "tests/kit/test_services.h"

namespace {

class TweenTest : public ::testing::Test {
 protected:
  SceneObject MakeObjectAt(Vec3 position) {
    SceneObject object = SceneObject::Create("moved");
    object.SetPosition(position);
    return object;
  }

  // GoogleTest builds a new fixture for every test, so each one gets its own engine. The checks on
  // Tween::ActiveCount rely on no tweens being left over from an earlier test.
  HeadlessEngine headless{TestServices()};
};

struct EaseCase {
  const char* name;
  Ease ease;
  int frames;  // of a 1 s tween from x = 2 to x = 6
  float expectedX;
};

TEST_F(TweenTest, EasedValuesAlongTheWay) {
  // The expected x is 2 + 4 * eased(t). Out quad at a quarter is 1 - 0.75 * 0.75 = 0.4375, so x is
  // 3.75; in-out quad at a quarter is 2 * 0.25 * 0.25 = 0.125, so x is 2.5, and at three quarters
  // it is 0.875, so x is 5.5.
  const EaseCase cases[] = {
      {"linear, half", Ease::Linear, 30, 4.0f},        {"linear, quarter", Ease::Linear, 15, 3.0f},
      {"out quad, half", Ease::OutQuad, 30, 5.0f},     {"out quad, quarter", Ease::OutQuad, 15, 3.75f},
      {"in quad, half", Ease::InQuad, 30, 3.0f},       {"in out quad, quarter", Ease::InOutQuad, 15, 2.5f},
      {"in out quad, 3/4", Ease::InOutQuad, 45, 5.5f}, {"default is out quad", Ease::Default, 30, 5.0f},
  };
  for (const EaseCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject object = MakeObjectAt({2, 7, 1});
    Tween::MoveX(object, 6, 1.0f).SetEase(c.ease);
    headless.Step(c.frames);
    EXPECT_NEAR(object.position().x, c.expectedX, 1e-4);
    EXPECT_EQ(object.position().y, 7);
    EXPECT_EQ(object.position().z, 1);
    // The tweens are stopped partway, so without this they would keep running through the steps of
    // the later cases.
    Tween::Kill(object);
  }
}

TEST_F(TweenTest, UntoldTweensUseTheDefaultEase) {
  SceneObject object = MakeObjectAt({0, 0, 0});
  Tween::Move(object, {4, 8, 0}, 1.0f);
  headless.Step(30);
  // Halfway, out quad gives 0.75, so the move to (4, 8) stands at (3, 6); a linear move would be
  // at (2, 4).
  EXPECT_NEAR(object.position().x, 3.0f, 1e-4);
  EXPECT_NEAR(object.position().y, 6.0f, 1e-4);
}

TEST_F(TweenTest, DelayedTweenReadsItsStartValueWhenTheDelayEnds) {
  SceneObject object = MakeObjectAt({0, 0, 0});
  Tween::MoveX(object, 10, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f);
  headless.Step(10);
  // Moved at frame 10, while the 30-frame delay is still running. The tween has to pick up this 4
  // as its start, not the 0 it had when it was created.
  object.SetPosition({4, 0, 0});
  headless.Step(20);
  EXPECT_EQ(object.position().x, 4) << "nothing moves during the delay";
  headless.Step(15);
  // Half of the way from 4 to 10 is 7. A start value read at creation would give 5 here.
  EXPECT_NEAR(object.position().x, 7.0f, 1e-4);
  headless.Step(15);
  EXPECT_EQ(object.position().x, 10);
}

TEST_F(TweenTest, OnCompleteRunsOnceAfterTheEndValueInTheFrameTheDurationEnds) {
  SceneObject object = MakeObjectAt({1, 1, 0});
  std::vector<float> seenAtComplete;
  // The callback stores the position it sees, so the 3 checked below proves that the end value was
  // written before the callback ran.
  TweenHandle tween =
      Tween::LocalMoveX(object, 3, 0.3f).OnComplete([&] { seenAtComplete.push_back(object.localPosition().x); });
  headless.Step(17);
  EXPECT_TRUE(seenAtComplete.empty());
  EXPECT_TRUE(tween.IsActive());
  headless.Step(1);
  ASSERT_EQ(seenAtComplete.size(), 1u) << "0.3 s at 60 frames a second is 18 frames";
  EXPECT_EQ(seenAtComplete[0], 3);
  EXPECT_FALSE(tween.IsActive());
  headless.Step(10);
  EXPECT_EQ(seenAtComplete.size(), 1u);
}

TEST_F(TweenTest, KillStopsWhereItIsAndKillWithCompleteFinishesFirst) {
  SceneObject stopped = MakeObjectAt({0, 0, 0});
  SceneObject completed = MakeObjectAt({0, 0, 0});
  int stoppedCallbacks = 0;
  int completedCallbacks = 0;
  TweenHandle stopTween = Tween::MoveY(stopped, 8, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++stoppedCallbacks; });
  TweenHandle completeTween =
      Tween::MoveY(completed, 8, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completedCallbacks; });
  // 15 frames are a quarter of the 1 s duration, so the linear move to 8 stands at 2. Kill leaves
  // it there, while Kill(true) jumps to 8 and runs the callback within the call.
  headless.Step(15);
  stopTween.Kill();
  completeTween.Kill(true);
  EXPECT_NEAR(stopped.position().y, 2.0f, 1e-4);
  EXPECT_EQ(completed.position().y, 8);
  EXPECT_EQ(completedCallbacks, 1);
  EXPECT_FALSE(stopTween.IsActive());
  // Goes well past the frame where both tweens would have ended, to show that the killed one
  // neither moves on nor calls back, and that the completed one does not call back a second time.
  headless.Step(60);
  EXPECT_NEAR(stopped.position().y, 2.0f, 1e-4);
  EXPECT_EQ(stoppedCallbacks, 0);
  EXPECT_EQ(completedCallbacks, 1);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, KillOfATargetEndsItsMovesAndTheFadesOfItsComponentsOnly) {
  SceneObject target = MakeObjectAt({0, 0, 0});
  Ref<SpriteRenderer> picture = target.AddComponent<SpriteRenderer>();
  SceneObject other = MakeObjectAt({0, 0, 0});
  Tween::MoveX(target, 5, 1.0f);
  Tween::Fade(picture, 0, 1.0f);
  TweenHandle otherTween = Tween::MoveX(other, 5, 1.0f);
  headless.Step(10);
  // The count covers the move of the object and the fade of its sprite renderer, which is found
  // through the object that owns the component.
  EXPECT_EQ(Tween::Kill(target), 2);
  float x = target.position().x;
  float alpha = picture->color.a;
  headless.Step(10);
  EXPECT_EQ(target.position().x, x);
  EXPECT_EQ(picture->color.a, alpha);
  EXPECT_TRUE(otherTween.IsActive());
}

// Completing the first of a target's tweens runs its callback, which kills the second and starts a third on
// the same target: the second is not completed again and the third, started during the kill, survives it.
TEST_F(TweenTest, KillWithCompleteLooksUpEachTweenAfterTheCallbacksBeforeIt) {
  SceneObject target = MakeObjectAt({0, 0, 0});
  int secondCompletions = 0;
  // Both handles are declared before the first tween because its callback captures them by
  // reference; `second` gets its value only afterwards, which is in time as the callback runs much
  // later.
  TweenHandle second;
  TweenHandle third;
  Tween::MoveX(target, 5, 1.0f).OnComplete([&] {
    second.Kill(true);
    third = Tween::MoveY(target, 3, 1.0f);
  });
  second = Tween::Scale(target, {2, 2, 2}, 1.0f).OnComplete([&] { ++secondCompletions; });
  headless.Step(10);
  // The result is 2: the first tween and the second, which the callback had already finished. The
  // third has the same target but started during the call, so it is neither counted nor ended.
  EXPECT_EQ(Tween::Kill(target, true), 2);
  EXPECT_EQ(target.position().x, 5);
  EXPECT_EQ(target.localScale().x, 2);
  EXPECT_EQ(secondCompletions, 1);
  EXPECT_TRUE(third.IsActive());
  EXPECT_EQ(Tween::ActiveCount(), 1);
  EXPECT_EQ(Tween::Kill(SceneObject::Create("still")), 0);
}

TEST_F(TweenTest, TweenOfADestroyedTargetStopsSilently) {
  SceneObject object = MakeObjectAt({0, 0, 0});
  Ref<SpriteRenderer> picture = object.AddComponent<SpriteRenderer>();
  int callbacks = 0;
  Tween::MoveX(object, 5, 0.5f).OnComplete([&] { ++callbacks; });
  Tween::Fade(picture, 0, 0.5f).SetDelay(0.2f).OnComplete([&] { ++callbacks; });
  // After 5 frames the move is under way while the fade is still inside its 0.2 s delay, so
  // destroying the object covers a tween in each of the two phases.
  headless.Step(5);
  CapturedLog log;
  object.Destroy();
  // One second is longer than both tweens would have needed (0.5 s and 0.7 s), so a callback that
  // survived the destruction would show up in the count.
  headless.Step(60);
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(Tween::ActiveCount(), 0);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TweenTest, TimeScaleZeroFreezesTweensAndDelays) {
  SceneObject object = MakeObjectAt({0, 0, 0});
  int calls = 0;
  TweenHandle move = Tween::MoveX(object, 10, 1.0f).SetEase(Ease::Linear);
  Tween::DelayedCall(0.6f, [&] { ++calls; });
  headless.Step(30);
  Time::SetTimeScale(0);
  // Three seconds would finish both the move and the delayed call if they ran on unscaled time.
  headless.RunSeconds(3);
  EXPECT_NEAR(object.position().x, 5.0f, 1e-4);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(move.IsActive());
  Time::SetTimeScale(1);
  // The 0.6 s delay is 36 frames: 30 ran before the freeze and these 6 complete it. The 24 after
  // them bring the move to its full 60.
  headless.Step(6);
  EXPECT_EQ(calls, 1);
  headless.Step(24);
  EXPECT_EQ(object.position().x, 10);
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsDelayAndNeverInsideTheCall) {
  int late = 0;
  int immediate = 0;
  Tween::DelayedCall(0.5f, [&] { ++late; });
  // A delay of zero still waits for the next frame: the callback must not run inside DelayedCall,
  // where the caller may not have finished its own setup.
  Tween::DelayedCall(0, [&] { ++immediate; });
  EXPECT_EQ(immediate, 0);
  headless.Step(1);
  EXPECT_EQ(immediate, 1);
  // With the step before, 29 of the 30 frames of the 0.5 s delay have passed, so the call is still
  // due in the next one.
  headless.Step(28);
  EXPECT_EQ(late, 0);
  headless.Step(1);
  EXPECT_EQ(late, 1);
  headless.Step(60);
  EXPECT_EQ(late, 1);
  EXPECT_EQ(immediate, 1);
}

TEST_F(TweenTest, KilledDelayedCallNeverRunsUnlessKilledWithComplete) {
  int dropped = 0;
  int forced = 0;
  Tween::DelayedCall(0.5f, [&] { ++dropped; }).Kill();
  // Kill(true) runs the callback on the spot, which is why the count is checked before any frame
  // is stepped.
  Tween::DelayedCall(0.5f, [&] { ++forced; }).Kill(true);
  EXPECT_EQ(forced, 1);
  headless.Step(60);
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(forced, 1);
}

TEST_F(TweenTest, TweenStartedByACallbackBeginsInTheNextFrame) {
  SceneObject first = MakeObjectAt({0, 0, 0});
  SceneObject second = MakeObjectAt({0, 0, 0});
  Tween::MoveX(first, 1, 0.1f).OnComplete([&] { Tween::MoveX(second, 6, 0.1f).SetEase(Ease::Linear); });
  // The first tween ends in frame 6, and its callback starts the second in that same frame. The
  // second gets no time from it and first moves in frame 7, by a sixth of the way: 6 / 6 = 1.
  headless.Step(6);
  EXPECT_EQ(first.position().x, 1);
  EXPECT_EQ(second.position().x, 0);
  headless.Step(1);
  EXPECT_NEAR(second.position().x, 1.0f, 1e-4);
}

TEST_F(TweenTest, AxisTweensOnOneObjectLeaveEachOtherAlone) {
  SceneObject object = MakeObjectAt({0, 0, 3});
  // The two run at the same time for 15 frames. If one of them wrote back a whole position
  // remembered from its start, it would undo the other's axis or the z of 3.
  Tween::MoveX(object, 4, 0.5f);
  Tween::MoveY(object, -2, 0.25f);
  headless.Step(30);
  EXPECT_EQ(object.position().x, 4);
  EXPECT_EQ(object.position().y, -2);
  EXPECT_EQ(object.position().z, 3);
}

TEST_F(TweenTest, AuthoredCurveEasesTheMove) {
  SceneObject object = MakeObjectAt({0, 3, 0});
  // The keys are joined by straight lines. At t = 0.25 the curve gives 0.4, so y is 3 - 2 * 0.4 =
  // 2.2; at t = 0.75 it gives 0.9, so y is 1.2.
  EasingCurve curve{{0, 0}, {0.5f, 0.8f}, {1, 1}};
  Tween::MoveY(object, 1, 1.0f).SetEase(curve);
  headless.Step(15);
  EXPECT_NEAR(object.position().y, 2.2f, 1e-4);
  headless.Step(30);
  EXPECT_NEAR(object.position().y, 1.2f, 1e-4);
  headless.Step(15);
  EXPECT_EQ(object.position().y, 1);
}

TEST_F(TweenTest, CurveWithoutKeysFallsBackToLinearWithAWarning) {
  SceneObject object = MakeObjectAt({0, 0, 0});
  CapturedLog log;
  // Evaluating a curve without keys gives 0, as the last test shows, so easing through it would
  // hold the object at its start. The linear fallback puts it at 1 halfway instead.
  Tween::MoveX(object, 2, 1.0f).SetEase(EasingCurve{});
  headless.Step(30);
  EXPECT_NEAR(object.position().x, 1.0f, 1e-4);
  EXPECT_TRUE(log.Contains("no keys"));
}

TEST_F(TweenTest, FadeChangesOnlyAlphaOfEachKindOfTarget) {
  // The targets are of different component types, so each case wraps how to add and fade its
  // component and how to read the color back; the loop below can then treat them alike.
  struct FadeCase {
    const char* name;
    std::function<TweenHandle(SceneObject)> fade;
    std::function<Color(SceneObject)> color;
  };
  const FadeCase cases[] = {
      {"sprite renderer",
       [](SceneObject o) {
         auto r = o.AddComponent<SpriteRenderer>();
         r->color = {0.2f, 0.4f, 0.6f, 1};
         return Tween::Fade(r, 0, 0.2f);
       },
       [](SceneObject o) { return o.GetComponent<SpriteRenderer>()->color; }},
      {"image",
       [](SceneObject o) {
         auto r = o.AddComponent<UIImage>();
         r->color = {0.2f, 0.4f, 0.6f, 1};
         return Tween::Fade(r, 0, 0.2f);
       },
       [](SceneObject o) { return o.GetComponent<UIImage>()->color; }},
      {"text label",
       [](SceneObject o) {
         auto r = o.AddComponent<TextLabel>();
         r->color = {0.2f, 0.4f, 0.6f, 1};
         return Tween::Fade(r, 0, 0.2f);
       },
       [](SceneObject o) { return o.GetComponent<TextLabel>()->color; }},
      {"canvas group", [](SceneObject o) { return Tween::Fade(o.AddComponent<CanvasGroup>(), 0, 0.2f); },
       [](SceneObject o) {
         // A canvas group is read through its alpha only. The other channels are filled with the
         // values the loop expects, so that the same checks serve all the cases.
         return Color{0.2f, 0.4f, 0.6f, o.GetComponent<CanvasGroup>()->alpha};
       }},
  };
  for (const FadeCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject object = SceneObject::Create(c.name);
    // The break fade of a block: out-quadratic over 0.2 s after 0.1 s.
    c.fade(object).SetEase(Ease::OutQuad).SetDelay(0.1f);
    headless.Step(6);
    EXPECT_EQ(c.color(object).a, 1);
    headless.Step(6);
    Color halfway = c.color(object);
    // 12 frames are the 6 of the delay and half of the 12-frame fade. Out quad gives 0.75 there,
    // so alpha has gone from 1 to 0.25.
    EXPECT_NEAR(halfway.a, 0.25f, 1e-4);
    EXPECT_EQ(halfway.r, 0.2f);
    EXPECT_EQ(halfway.g, 0.4f);
    EXPECT_EQ(halfway.b, 0.6f);
    headless.Step(6);
    EXPECT_EQ(c.color(object).a, 0);
  }
}

TEST(TweenEasingCurveTest, EvaluatesStraightOrHermiteSegmentsAndClampsOutside) {
  struct CurveCase {
    const char* name;
    EasingCurve curve;
    float time;
    float expected;
  };
  // A key is time and value, optionally followed by its incoming and outgoing tangents. Flat
  // tangents give 3t² - 2t³, which is 0.15625 at t = 0.25. An outgoing tangent of 2 adds 2 * 0.125
  // to the 0.5 in the middle, hence 0.75. Outside the keys the nearest key's value holds, and keys
  // given out of order must behave as if sorted by time.
  const CurveCase cases[] = {
      {"straight between keys", EasingCurve{{0, 0}, {2, 4}}, 0.5f, 1.0f},
      {"flat tangents ease in and out", EasingCurve{{0, 0, 0, 0}, {1, 1, 0, 0}}, 0.25f, 0.15625f},
      {"steep start tangent", EasingCurve{{0, 0, 0, 2}, {1, 1, 0, 0}}, 0.5f, 0.75f},
      {"before the first key", EasingCurve{{0.5f, 2}, {1, 3}}, 0, 2},
      {"after the last key", EasingCurve{{0, 2}, {1, 3}}, 5, 3},
      {"keys given out of order", EasingCurve{{1, 1}, {0, 0}}, 0.25f, 0.25f},
      {"no keys", EasingCurve{}, 0.5f, 0},
  };
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5);
  }
}

}  // namespace
