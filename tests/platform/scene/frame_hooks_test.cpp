/*
 * Checks which components get their per-frame and fixed-step hooks, and in what order, as a scene
 * changes. Test components append their labels to the fixture's log through a file-wide pointer.
 * Tests build objects, call Step() so that new components start, then run a single walk through
 * Frame() or RunFixedUpdate() and compare the whole log. Many expectations turn on position: a
 * walk follows creation order, and a change made in mid-walk counts only for what lies ahead.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless_engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_component.h"
#include "tests/kit/test_services.h"

namespace {

std::vector<std::string>* updates = nullptr;

// Notes each per-frame and fixed-step hook; `onUpdate` lets a test change the scene from inside the walk.
class Ticker : public Component<Ticker> {
 public:
  std::string label;
  std::function<void()> onUpdate;
  void Update() override {
    if (updates) updates->push_back(label);
    if (onUpdate) onUpdate();
  }
  void FixedUpdate() override {
    if (updates) updates->push_back(label + ":fixed");
  }
};

class Quiet : public Component<Quiet> {};

class OnlyFixed : public Component<OnlyFixed> {
 public:
  void FixedUpdate() override {}
};

// Overrides nothing itself; its hooks come only from Ticker, the base given as the second template
// argument.
class DerivedTicker : public Component<DerivedTicker, Ticker> {};

// A ticker that can say its Update has nothing to do.
class Dozer : public Component<Dozer, Ticker> {
 public:
  void Doze(bool idle) { SetUpdateIdle(idle); }
};

class FrameHooksTest : public ::testing::Test {
 protected:
  FrameHooksTest() { updates = &log; }
  // Members are destroyed in reverse order, log before headless, so the pointer is cleared first;
  // a hook run while the engine shuts down then finds null and skips the dead vector.
  ~FrameHooksTest() override { updates = nullptr; }

  Ref<Ticker> Make(const std::string& label, SceneObject parent = {}) {
    Ref<Ticker> ticker = SceneObject::Create(label, parent).AddComponent<Ticker>();
    ticker->label = label;
    return ticker;
  }
  // One frame's every-frame hooks, without the fixed steps that may share the frame.
  std::vector<std::string> Frame() {
    log.clear();
    // Runs the update walk alone, so a component that has not started yet stays out of the list
    // until a Step().
    headless.engine().scene().RunUpdate();
    return log;
  }

  HeadlessEngine headless{TestServices()};
  std::vector<std::string> log;
};

TEST(FrameHookDetectionTest, TypesAreListedOnlyForTheHooksTheyHave) {
  using namespace scene_detail;
  EXPECT_EQ((FrameHooksOf<Ticker, SceneComponent>()), kUpdateHook | kFixedUpdateHook);
  EXPECT_EQ((FrameHooksOf<Quiet, SceneComponent>()), 0u);
  EXPECT_EQ((FrameHooksOf<OnlyFixed, SceneComponent>()), static_cast<unsigned>(kFixedUpdateHook));
  EXPECT_EQ((FrameHooksOf<DerivedTicker, SceneComponent>()), kUpdateHook | kFixedUpdateHook) << "inherited hooks count";
}

TEST_F(FrameHooksTest, HooksFollowEnableDisableActivityReparentingAndDestructionInCreationOrder) {
  Ref<Ticker> a = Make("a");
  SceneObject box = SceneObject::Create("box");
  Ref<Ticker> b = Make("b", box);
  Ref<Ticker> c = Make("c");
  SceneObject hidden = SceneObject::Create("hidden");
  hidden.SetActive(false);
  headless.Step();
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "b", "c"}));

  b->SetEnabled(false);
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "c"}));
  b->SetEnabled(true);
  box.SetActive(false);
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "c"}));
  box.SetActive(true);
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "b", "c"}));

  // box and b are still on themselves here; only the new ancestor is off, and that is enough to
  // take b out of the walk.
  box.SetParent(hidden);
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "c"})) << "under an inactive parent";
  hidden.SetActive(true);
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "b", "c"})) << "the order is creation order, not reactivation";

  a->gameObject().Destroy();
  EXPECT_EQ(Frame(), (std::vector<std::string>{"b", "c"})) << "an object being destroyed runs no hooks";
  SceneObject::RemoveComponent(c.get());
  EXPECT_EQ(Frame(), (std::vector<std::string>{"b"}));
  headless.Step();
  EXPECT_EQ(Frame(), (std::vector<std::string>{"b"}));
}

TEST_F(FrameHooksTest, ChangesMadeDuringTheWalkAffectOnlyComponentsNotYetVisited) {
  Ref<Ticker> a = Make("a");
  Ref<Ticker> b = Make("b");
  Ref<Ticker> c = Make("c");
  Ref<Ticker> d = Make("d");
  headless.Step();
  d->gameObject().SetActive(false);

  // a is visited first, so both changes lie ahead of the walk: b drops out and d, off until now,
  // joins in the same frame.
  a->onUpdate = [&] {
    b->SetEnabled(false);
    d->gameObject().SetActive(true);
  };
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "c", "d"}));

  // Cleared, or a would switch b off again in the frames below.
  a->onUpdate = nullptr;
  // c logs itself before this runs, so disabling itself shows only from the next frame. That also
  // keeps the Step() below from running the callback again and making a second late.
  c->onUpdate = [&] {
    b->SetEnabled(true);
    c->SetEnabled(false);
    Make("late");
  };
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "c", "d"})) << "b is behind the walk, late has not started";
  headless.Step();
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "b", "d", "late"}));
}

TEST_F(FrameHooksTest, AnIdleUpdateIsSkippedAndWakesInItsPlace) {
  Make("a");
  Ref<Dozer> b = SceneObject::Create("b").AddComponent<Dozer>();
  b->label = "b";
  Ref<Ticker> c = Make("c");
  b->Doze(true);
  headless.Step();
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "c"})) << "idle from before its start";
  b->Doze(false);
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "b", "c"})) << "awake again, in creation order";

  b->Doze(true);
  b->SetEnabled(false);
  b->SetEnabled(true);
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "c"})) << "enabling does not wake an idle update";
  b->SetEnabled(false);
  b->Doze(false);
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "c"})) << "waking does not enable";
  b->SetEnabled(true);
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "b", "c"}));

  b->Doze(true);
  c->onUpdate = [&] { b->Doze(false); };
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "c"})) << "woken behind the walk";
  // Cleared before the Step() below, in which c would otherwise wake the original again and put a
  // b ahead of c in the list.
  c->onUpdate = nullptr;
  // Three components end up with the label b: the original, idle; this copy, taken while awake;
  // and the next, taken while idle. Only the awake copy updates, and it comes after c because it
  // was created later.
  SceneObject::Instantiate(b->gameObject());
  b->Doze(true);
  SceneObject::Instantiate(b->gameObject());
  headless.Step();
  EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "c", "b"})) << "a copy keeps the state it was copied in";

  log.clear();
  headless.engine().scene().RunFixedUpdate();
  EXPECT_EQ(log, (std::vector<std::string>{"a:fixed", "b:fixed", "c:fixed", "b:fixed", "b:fixed"}))
      << "the fixed hook runs regardless";
}

TEST_F(FrameHooksTest, FixedStepsRunTheFixedHookOfListedComponentsOnly) {
  Make("a");
  Ref<Ticker> b = Make("b");
  headless.Step();
  b->gameObject().SetActive(false);
  log.clear();
  headless.engine().scene().RunFixedUpdate();
  EXPECT_EQ(log, (std::vector<std::string>{"a:fixed"}));
}

}  // namespace
