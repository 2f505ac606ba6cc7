/*
 * Runs a timed component on a headless engine and looks at its object shortly before and shortly
 * after the delay. By default the object is removed; with hideObject set it is only deactivated
 * and can be shown again.
 */
#include "ui/destroy_by_time.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_engine.h"
#include "tests/kit/test_services.h"

namespace {

TEST(DestroyByTime, RemovesItsObjectAfterTheDelay) {
  HeadlessEngine headless{TestServices()};
  SceneObject object = SceneObject::Create("effect");
  object.AddComponent<DestroyByTime>()->SetTime(0.5f);
  headless.RunSeconds(0.45);
  EXPECT_TRUE(object);
  headless.RunSeconds(0.1);
  EXPECT_FALSE(object);
}

TEST(DestroyByTime, RemovesItsObjectEvenWhenHiddenMeanwhile) {
  HeadlessEngine headless{TestServices()};
  SceneObject parent = SceneObject::Create("board");
  SceneObject object = SceneObject::Create("effect", parent);
  object.AddComponent<DestroyByTime>()->SetTime(0.5f);
  headless.RunSeconds(0.2);
  // Hidden 0.2 s in, then looked at after 0.4 s and 0.55 s: the 0.5 s delay has to run on under an
  // inactive parent.
  parent.SetActive(false);
  headless.RunSeconds(0.2);
  EXPECT_TRUE(object);
  headless.RunSeconds(0.15);
  EXPECT_FALSE(object);
}

TEST(DestroyByTime, HidingKindHidesOnTheFixedClockAndRepeats) {
  HeadlessEngine headless{TestServices()};
  SceneObject object = SceneObject::Create("effect");
  Ref<DestroyByTime> timed = object.AddComponent<DestroyByTime>();
  timed->hideObject = true;
  timed->destroyTime = 0.1f;
  headless.RunSeconds(0.05);
  EXPECT_TRUE(object.activeSelf());
  headless.RunSeconds(0.1);
  EXPECT_FALSE(object.activeSelf());
  EXPECT_TRUE(object);
  // Showing it again starts a whole new delay: still visible after 0.05 s, hidden by 0.15 s.
  object.SetActive(true);
  headless.RunSeconds(0.05);
  EXPECT_TRUE(object.activeSelf());
  headless.RunSeconds(0.1);
  EXPECT_FALSE(object.activeSelf());
}

}  // namespace
