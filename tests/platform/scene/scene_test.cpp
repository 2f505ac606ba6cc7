/*
 * Exercises a scene through its handles: the lifetime of objects and components, the order of
 * their hooks, copying of templates, transforms and lookups. After Destroy() or RemoveComponent()
 * a handle still holds until headless.Step() carries the removal out; from then on it reads as
 * none, even if the storage slot is used again. Recorder components write their hooks to the
 * fixture's log through a file-wide pointer, so a test can compare the full sequence. Awake and
 * OnEnable run inside the call that adds or activates a component, unless the object is inactive
 * or a load is open.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/headless_engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_component.h"
#include "tests/kit/test_services.h"

namespace {

std::vector<std::string>* hookLog = nullptr;

class Recorder : public Component<Recorder> {
 public:
  std::string label = "r";
  void Awake() override { Note("awake"); }
  void OnEnable() override { Note("enable"); }
  void Start() override { Note("start"); }
  void Update() override { Note("update"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }

 private:
  void Note(const char* hook) {
    if (hookLog) hookLog->push_back(label + ":" + hook);
  }
};

// A component of a template that refers to a part of the template and to an outside object.
class Linked : public Component<Linked> {
 public:
  SceneObject part;
  SceneObject outside;
  Ref<Recorder> partRecorder;
  // The remap gets each handle without being told which kind it is: one that points into the
  // template is changed to its counterpart in the copy, one that points elsewhere is left.
  void RemapReferences(ReferenceRemap& remap) override {
    remap.Remap(part);
    remap.Remap(outside);
    remap.Remap(partRecorder);
  }
};

// A component that is also something else, at another offset inside the object.
class Named {
 public:
  virtual ~Named() = default;
  std::string title = "named";
};
// Named is the second base, so a Named pointer to this object differs from the component pointer
// and a lookup has to adjust it.
class NamedRecorder : public Component<NamedRecorder, Recorder>, public Named {};

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() { hookLog = &log; }
  // log is destroyed before headless, as members go in reverse order. With the pointer already
  // null, OnDestroy hooks run by the engine's teardown write nothing instead of reaching a dead
  // vector.
  ~SceneTest() override { hookLog = nullptr; }
  HeadlessEngine headless{TestServices()};
  std::vector<std::string> log;
};

TEST_F(SceneTest, HandleWorksUntilTheDestructionStepThenReadsAsNone) {
  SceneObject object = SceneObject::Create("box");
  Ref<Recorder> recorder = object.AddComponent<Recorder>();
  SceneObject copyOfHandle = object;

  // Only marks the object: its name and component stay readable until the step below.
  object.Destroy();
  EXPECT_TRUE(object);
  EXPECT_EQ(object.name(), "box");
  EXPECT_TRUE(recorder);

  headless.Step();
  EXPECT_FALSE(object);
  EXPECT_TRUE(copyOfHandle == nullptr);
  EXPECT_FALSE(recorder);
  EXPECT_EQ(recorder.get(), nullptr);
}

TEST_F(SceneTest, NewObjectReusingASlotDoesNotReviveOldHandles) {
  SceneObject first = SceneObject::Create("first");
  first.Destroy();
  headless.Step();
  SceneObject second = SceneObject::Create("second");
  // The test rests on this: with the same index in both ids, the old handle can be told from the
  // new one only by something more than the index.
  EXPECT_EQ(first.id().index, second.id().index);
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  EXPECT_FALSE(first == second);
}

TEST_F(SceneTest, HooksRunInOrderAndUpdateStartsTheFrameAfterCreation) {
  SceneObject object = SceneObject::Create("o");
  object.AddComponent<Recorder>();
  // Both hooks ran inside AddComponent, the object being active; Start and the first Update wait
  // for the step.
  EXPECT_EQ(log, (std::vector<std::string>{"r:awake", "r:enable"}));
  headless.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"r:awake", "r:enable", "r:start", "r:update"}));
  object.SetActive(false);
  headless.Step();
  EXPECT_EQ(log.back(), "r:disable");
  object.Destroy();
  headless.Step();
  EXPECT_EQ(log.back(), "r:destroy");
}

TEST_F(SceneTest, ComponentsOfInactiveObjectsWakeOnlyWhenActivated) {
  SceneObject parent = SceneObject::Create("parent");
  parent.SetActive(false);
  SceneObject child = SceneObject::Create("child", parent);
  child.AddComponent<Recorder>();
  headless.Step();
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  // Activating the parent wakes the child's component inside this call; no step is needed.
  parent.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"r:awake", "r:enable"}));
}

TEST_F(SceneTest, LoadingDefersAwakeUntilAuthoredFieldsAreSet) {
  std::string seenAtAwake;
  struct Probe : Component<Probe> {
    std::string value;
    std::string* seen = nullptr;
    void Awake() override { *seen = value; }
  };
  // While a load is open AddComponent runs no Awake. Otherwise Awake would run there, before seen
  // is set, and write through a null pointer.
  headless.engine().scene().BeginLoad();
  Ref<Probe> probe = SceneObject::Create("p").AddComponent<Probe>();
  probe->seen = &seenAtAwake;
  probe->value = "authored";
  headless.engine().scene().EndLoad();
  EXPECT_EQ(seenAtAwake, "authored");
}

TEST_F(SceneTest, CopiedTemplateRefersToItsOwnPartsAndKeepsOutsideReferences) {
  SceneObject outside = SceneObject::Create("outside");
  SceneObject prototype = SceneObject::Create("block");
  // Switched off before any component is added, so no hook of the template itself gets into the
  // log.
  prototype.SetActive(false);
  SceneObject part = SceneObject::Create("box_0", prototype);
  part.SetLocalPosition({1, 0, 0});
  Ref<Recorder> partRecorder = part.AddComponent<Recorder>();
  partRecorder->label = "part";
  Ref<Linked> linked = prototype.AddComponent<Linked>();
  linked->part = part;
  linked->outside = outside;
  linked->partRecorder = partRecorder;

  SceneObject copy = SceneObject::Instantiate(prototype);
  // The part keeps its local (1, 0, 0) under the copy, which gives the (6, 2, 0) expected below.
  copy.SetPosition({5, 2, 0});
  Ref<Linked> copied = copy.GetComponent<Linked>();
  ASSERT_TRUE(copied);
  EXPECT_FALSE(copied->part == part);
  EXPECT_TRUE(copied->part == copy.Find("box_0"));
  EXPECT_TRUE(copied->outside == outside);
  EXPECT_TRUE(copied->partRecorder == copy.Find("box_0").GetComponent<Recorder>());
  EXPECT_EQ(copied->partRecorder->label, "part");
  EXPECT_EQ(copy.Find("box_0").position(), (Vec3{6, 2, 0}));
  EXPECT_TRUE(log.empty()) << "a copy of an inactive template stays asleep";

  copy.SetActive(true);
  EXPECT_EQ(log, (std::vector<std::string>{"part:awake", "part:enable"}));

  copy.Destroy();
  headless.Step();
  EXPECT_TRUE(prototype);
  EXPECT_TRUE(part);
  EXPECT_TRUE(linked->part == part);
  EXPECT_EQ(prototype.childCount(), 1);
}

TEST_F(SceneTest, TransformComposesParentTranslationRotationAndScale) {
  SceneObject parent = SceneObject::Create("parent");
  parent.SetPosition({10, 0, 0});
  parent.SetLocalScale({2, 2, 1});
  parent.SetLocalEulerAngles({0, 0, 90});
  SceneObject child = SceneObject::Create("child", parent);
  child.SetLocalPosition({1, 0, 0});
  // Scale, then rotation, then translation: (1, 0, 0) becomes (2, 0, 0), turns by 90 degrees to
  // (0, 2, 0) and moves to (10, 2, 0).
  Vec3 world = child.position();
  EXPECT_NEAR(world.x, 10, 1e-5);
  EXPECT_NEAR(world.y, 2, 1e-5);
  // The way back undoes them in reverse: (10, 4, 0) less the parent's position is (0, 4, 0),
  // turned back (4, 0, 0), and halved (2, 0, 0).
  child.SetPosition({10, 4, 0});
  EXPECT_NEAR(child.localPosition().x, 2, 1e-5);
  EXPECT_NEAR(child.localPosition().y, 0, 1e-5);

  // The second argument asks for the world position to be kept; otherwise the local (2, 0, 0)
  // would now be read as the world position, and y would be 0.
  child.SetParent({}, true);
  EXPECT_NEAR(child.position().y, 4, 1e-5);
  EXPECT_EQ(parent.childCount(), 0);
}

// Deeper than a world-to-local walk gathers at once. Powers of two and small whole numbers keep every step
// exact, so the way down must give back exactly the local position the way up started from.
TEST_F(SceneTest, AWorldPositionSetTwentyLevelsDownGivesBackTheLocalPosition) {
  SceneObject level = SceneObject::Create("level 0");
  for (int depth = 1; depth <= 20; ++depth) {
    // Sets up the current level and then makes its child, so levels 0 to 19 each scale by 2 in x.
    // The last level's world x is 2^20 - 1 from the offsets plus 3 * 2^20, or 4194303, still below
    // the 2^24 up to which a float holds whole numbers exactly.
    level.SetLocalPosition({1, depth % 3 == 0 ? 2.0f : 0.0f, 0});
    level.SetLocalScale({2, depth % 2 == 0 ? 1.0f : 2.0f, 1});
    level = SceneObject::Create("level " + std::to_string(depth), level);
  }
  level.SetLocalPosition({3, 5, 0});
  const Vec3 world = level.position();
  // Wiped so that the values checked below can only come from SetPosition.
  level.SetLocalPosition({0, 0, 0});
  level.SetPosition(world);
  EXPECT_EQ(level.localPosition().x, 3);
  EXPECT_EQ(level.localPosition().y, 5);
  EXPECT_EQ(level.localPosition().z, 0);
  EXPECT_EQ(level.InverseTransformPoint(world).x, 0);
}

TEST_F(SceneTest, WorldTransformAndActivityFollowEveryAncestorChange) {
  SceneObject top = SceneObject::Create("top");
  SceneObject middle = SceneObject::Create("middle", top);
  SceneObject leaf = SceneObject::Create("leaf", middle);
  leaf.SetLocalPosition({1, 0, 0});
  // Read before any change, so that a cached world value exists for the changes below to outdate.
  EXPECT_NEAR(leaf.position().x, 1, 1e-5);
  EXPECT_NEAR(leaf.eulerAngles().z, 0, 1e-5);

  top.SetLocalEulerAngles({0, 0, 90});
  EXPECT_NEAR(leaf.position().y, 1, 1e-5) << "a rotated grandparent turns the cached position";
  EXPECT_NEAR(leaf.eulerAngles().z, 90, 1e-5);
  middle.SetLocalScale({3, 3, 1});
  EXPECT_NEAR(leaf.position().y, 3, 1e-5);
  top.SetPosition({10, 0, 0});
  EXPECT_NEAR(leaf.position().x, 10, 1e-5);

  SceneObject other = SceneObject::Create("other");
  other.SetPosition({0, 5, 0});
  other.SetActive(false);
  // Without keeping the world position, middle takes its local values along: scale 3 on leaf's
  // offset of 1 gives x = 3, other adds y = 5, and top's rotation no longer counts.
  middle.SetParent(other, false);
  EXPECT_NEAR(leaf.position().x, 3, 1e-5) << "a new parent";
  EXPECT_NEAR(leaf.position().y, 5, 1e-5);
  EXPECT_NEAR(leaf.eulerAngles().z, 0, 1e-5);
  EXPECT_FALSE(leaf.activeInHierarchy());
  other.SetActive(true);
  EXPECT_TRUE(leaf.activeInHierarchy());
  middle.SetActive(false);
  EXPECT_FALSE(leaf.activeInHierarchy());
  EXPECT_TRUE(other.activeInHierarchy());

  SceneObject copy = SceneObject::Instantiate(other);
  EXPECT_FALSE(copy.Find("middle/leaf").activeInHierarchy()) << "copies take the activity of their parts";
  EXPECT_TRUE(copy.activeInHierarchy());
}

// Physics and cached world values trust the stamp: every change above an object must move it, and a
// change beside it must not.
TEST_F(SceneTest, TransformStampMovesWithEveryChangeOnTheWayUpAndOnlyThen) {
  SceneObject top = SceneObject::Create("top");
  SceneObject middle = SceneObject::Create("middle", top);
  SceneObject leaf = SceneObject::Create("leaf", middle);
  SceneObject sibling = SceneObject::Create("sibling", top);
  SceneObject elsewhere = SceneObject::Create("elsewhere");
  struct Change {
    const char* what;
    bool movesSibling;
    std::function<void()> apply;
  };
  // The cases run in order on one tree, each starting from what the last one left. sibling hangs
  // under top, so its stamp moves only in the two cases that change top itself. Moving back with
  // the world position kept still has to change leaf's stamp, since its chain of parents is
  // another.
  const Change changes[] = {
      {"own position", false,
       [&] {
         leaf.SetLocalPosition({1, 0, 0});
       }},
      {"parent's scale", false,
       [&] {
         middle.SetLocalScale({2, 2, 1});
       }},
      {"grandparent's rotation", true,
       [&] {
         top.SetLocalEulerAngles({0, 0, 30});
       }},
      {"grandparent's world position", true,
       [&] {
         top.SetPosition({4, 0, 0});
       }},
      {"a new parent", false, [&] { middle.SetParent(elsewhere, false); }},
      {"the new grandparent's move", false,
       [&] {
         elsewhere.SetLocalPosition({0, 7, 0});
       }},
      {"back to the old parent, world position kept", false, [&] { middle.SetParent(top, true); }},
  };
  for (const Change& change : changes) {
    const std::uint64_t before = leaf.transformStamp();
    const std::uint64_t siblingBefore = sibling.transformStamp();
    // The result is dropped on purpose: the read leaves a cached position that the change must
    // outdate.
    leaf.position();
    change.apply();
    EXPECT_NE(leaf.transformStamp(), before) << change.what;
    const Vec3 fresh = middle.TransformPoint(leaf.localPosition());
    EXPECT_NEAR(leaf.position().x, fresh.x, 1e-4) << change.what << ": a stale cached position";
    EXPECT_NEAR(leaf.position().y, fresh.y, 1e-4) << change.what << ": a stale cached position";
    EXPECT_EQ(sibling.transformStamp() != siblingBefore, change.movesSibling) << change.what;
  }
  const std::uint64_t settled = leaf.transformStamp();
  sibling.SetLocalPosition({9, 9, 0});
  elsewhere.SetLocalPosition({0, 1, 0});
  EXPECT_EQ(leaf.transformStamp(), settled) << "a change beside the object leaves its stamp";
}

// The backend follows audio sources through the scene's own list: in creation order, copies included,
// without the removed and the destroyed.
TEST_F(SceneTest, ComponentsReadByTheBackendAreListedWhileTheyLive) {
  class Followed : public Component<Followed> {
   public:
    std::string label;
    // Answering true puts the component on the list. The cast in the lambda below relies on
    // Followed being the only type in this scene that does so.
    bool ReadByBackend() const override { return true; }
  };
  auto listed = [&] {
    std::vector<std::string> labels;
    headless.engine().scene().ForEachReadByBackend(
        [&](SceneComponent& c) { labels.push_back(static_cast<Followed&>(c).label); });
    return labels;
  };
  SceneObject first = SceneObject::Create("first");
  first.AddComponent<Followed>()->label = "a";
  first.AddComponent<Recorder>();
  SceneObject hidden = SceneObject::Create("hidden");
  hidden.SetActive(false);
  Ref<Followed> removed = hidden.AddComponent<Followed>();
  removed->label = "b";
  SceneObject parent = SceneObject::Create("parent");
  SceneObject::Create("child", parent).AddComponent<Followed>()->label = "c";
  EXPECT_EQ(listed(), (std::vector<std::string>{"a", "b", "c"})) << "inactive ones too: they must be stopped";

  SceneObject copy = SceneObject::Instantiate(parent);
  // RemoveComponent takes effect on the list before any step; the second c comes from the copied
  // child.
  SceneObject::RemoveComponent(removed.get());
  EXPECT_EQ(listed(), (std::vector<std::string>{"a", "c", "c"})) << "a removed one at once";
  first.Destroy();
  headless.Step();
  EXPECT_EQ(listed(), (std::vector<std::string>{"c", "c"}));
  parent.Destroy();
  copy.Destroy();
  headless.Step();
  EXPECT_TRUE(listed().empty());
}

TEST_F(SceneTest, ATemplateCopiedUnderItselfIsCopiedAsItWas) {
  SceneObject original = SceneObject::Create("original");
  SceneObject part = SceneObject::Create("part", original);
  Ref<Linked> linked = original.AddComponent<Linked>();
  linked->part = part;
  // The copy is placed under the very object being copied. If the children were read after that,
  // the copy would be among them and would be copied too.
  SceneObject copy = SceneObject::Instantiate(original, original);
  ASSERT_EQ(copy.parent(), original);
  EXPECT_EQ(copy.childCount(), 1) << "the copy holds the part, not a copy of itself";
  EXPECT_EQ(copy.GetComponent<Linked>()->part, copy.Find("part"));
  EXPECT_EQ(original.childCount(), 2);
}

TEST_F(SceneTest, AHandleToAComponentWhoseSlotWasReusedReadsAsNone) {
  SceneObject object = SceneObject::Create("o");
  Ref<Recorder> old = object.AddComponent<Recorder>();
  Ref<SceneComponent> asBase = old;
  object.Destroy();
  headless.Step();
  Ref<Recorder> fresh = SceneObject::Create("p").AddComponent<Recorder>();
  // As with objects, the checks after this mean something only if both components had the same
  // slot.
  EXPECT_EQ(old.id().index, fresh.id().index);
  EXPECT_FALSE(old);
  EXPECT_EQ(old.get(), nullptr);
  EXPECT_FALSE(asBase);
  Ref<SceneComponent> convertedWhenStale = old;
  EXPECT_FALSE(convertedWhenStale);
  EXPECT_TRUE(convertedWhenStale == old);
  EXPECT_FALSE(old == fresh);
}

TEST_F(SceneTest, FindChildByNameAndPath) {
  SceneObject root = SceneObject::Create("root");
  SceneObject a = SceneObject::Create("a", root);
  SceneObject b = SceneObject::Create("b", a);
  EXPECT_TRUE(root.Find("a") == a);
  EXPECT_TRUE(root.Find("a/b") == b);
  EXPECT_FALSE(root.Find("b")) << "Find looks at direct children only";
  EXPECT_TRUE(root.FindInDescendants("b") == b);
  EXPECT_TRUE(SceneObject::FindByName("b") == b);
}

// Root objects come in the order of their storage slots, whatever made them roots and however slots are reused.
TEST_F(SceneTest, RootObjectsFollowCreationReparentingDestructionAndReusedSlots) {
  auto ourRoots = [&] {
    std::vector<std::string> names;
    for (const SceneObject& root : headless.engine().scene().RootObjects()) {
      // Takes only single-letter names, so that any other root in the scene does not disturb the
      // lists.
      if (root.name().size() == 1) names.push_back(root.name());
    }
    return names;
  };
  SceneObject a = SceneObject::Create("a");
  SceneObject b = SceneObject::Create("b");
  SceneObject c = SceneObject::Create("c");
  SceneObject::Create("d", a);
  EXPECT_EQ(ourRoots(), (std::vector<std::string>{"a", "b", "c"}));
  b.SetParent(c);
  EXPECT_EQ(ourRoots(), (std::vector<std::string>{"a", "c"}));
  // d goes with its parent, which frees two slots, the first and the fourth of this test.
  a.Destroy();
  headless.Step();
  EXPECT_EQ(ourRoots(), (std::vector<std::string>{"c"}));
  SceneObject::Create("e");
  SceneObject f = SceneObject::Create("f", c);
  f.SetParent({});
  EXPECT_EQ(ourRoots(), (std::vector<std::string>{"e", "c", "f"})) << "e and f took the freed slots of a and d";
  // b becomes a root last but stands second, since its slot lies between those of e and c.
  b.SetParent({});
  EXPECT_EQ(ourRoots(), (std::vector<std::string>{"e", "b", "c", "f"}));
}

// Lookups by type answer as dynamic_cast does, the second time for a type (remembered) as the first.
TEST_F(SceneTest, LookupsByTypeFindBasesSecondBasesAndNothingElse) {
  // Both rounds ask the same questions on new objects, those that find nothing included, so a
  // remembered result faces the same checks.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    SceneObject object = SceneObject::Create("o");
    object.AddComponent<Linked>();
    Ref<NamedRecorder> both = object.AddComponent<NamedRecorder>();
    ASSERT_TRUE(object.GetComponent<Named>());
    EXPECT_EQ(object.GetComponent<Named>().get(), dynamic_cast<Named*>(both.get()));
    EXPECT_EQ(object.GetComponent<Named>()->title, "named");
    EXPECT_NE(static_cast<void*>(object.GetComponent<Named>().get()), static_cast<void*>(both.get()))
        << "the second base is not at the object's start";
    EXPECT_EQ(object.GetComponent<Recorder>().get(), both.get());
    // NamedRecorder counts once, though it is reached through more than one base.
    EXPECT_EQ(object.GetComponents<SceneComponent>().size(), 2u);
    SceneObject plain = SceneObject::Create("p");
    plain.AddComponent<Linked>();
    EXPECT_FALSE(plain.GetComponent<Named>());
    EXPECT_FALSE(plain.GetComponent<Recorder>());
  }
}

TEST_F(SceneTest, UnloadKeepsOnlyPersistentObjects) {
  SceneObject host = SceneObject::Create("[Host]");
  SceneObject module = SceneObject::Create("[Module]", host);
  // Marking the root is enough: module is kept as its child.
  host.MarkPersistent();
  SceneObject board = SceneObject::Create("Board");
  // Unload removes at once; no step follows before the checks.
  headless.engine().scene().Unload();
  EXPECT_TRUE(host);
  EXPECT_TRUE(module);
  EXPECT_FALSE(board);
}

TEST_F(SceneTest, RemovedComponentGoesAtTheDestructionStep) {
  SceneObject object = SceneObject::Create("o");
  Ref<Recorder> recorder = object.AddComponent<Recorder>();
  SceneObject::RemoveComponent(recorder.get());
  // Removal has two stages: lookups stop finding the component at once, while the handle holds
  // until the step, where OnDestroy runs.
  EXPECT_TRUE(recorder);
  EXPECT_FALSE(object.GetComponent<Recorder>()) << "a removed component is no longer found";
  headless.Step();
  EXPECT_FALSE(recorder);
  EXPECT_TRUE(object);
  EXPECT_EQ(log.back(), "r:destroy");
  EXPECT_TRUE(object.FindOrAddComponent<Recorder>());
}

TEST(SceneShutdownTest, HooksRunningAtShutdownMayStillUseHandles) {
  struct Watcher : Component<Watcher> {
    SceneObject other;
    bool* sawOther = nullptr;
    // Either state of other satisfies this, as the teardown order is left open; sawOther turning
    // true shows that the hook ran and could question the handle.
    void OnDestroy() override { *sawOther = static_cast<bool>(other) || other == nullptr; }
  };
  // Declared outside the block, since the engine's teardown at the block's end writes to it.
  bool sawOther = false;
  {
    HeadlessEngine headless{TestServices()};
    SceneObject persistent = SceneObject::Create("[Host]");
    persistent.MarkPersistent();
    Ref<Watcher> watcher = persistent.AddComponent<Watcher>();
    watcher->other = SceneObject::Create("other");
    watcher->sawOther = &sawOther;
  }
  EXPECT_TRUE(sawOther);
}

}  // namespace
