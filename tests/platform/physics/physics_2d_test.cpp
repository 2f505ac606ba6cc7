/*
 * Exercises 2D physics through scene objects in a headless engine: point queries against box
 * colliders, and bodies moved by fixed steps. Queries reflect changes to transforms, sizes, layers
 * and enabled states at once, without a frame, while motion reaches the objects only as frames
 * run. The tests mostly build their worlds with the fixture's helpers and compare against numbers
 * worked out by hand for the step and gravity constants below.
 */
#include "platform/physics/physics_2d.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_engine.h"
#include "platform/scene/engine.h"
#include "tests/kit/test_services.h"

namespace {

// The expected falls and pushes are computed from these two values, so they must agree with the
// engine's own fixed step and gravity.
constexpr float kStep = 0.02f;
constexpr float kGravity = 9.81f;

class Physics2DTest : public ::testing::Test {
 protected:
  static Ref<BoxCollider2D> MakeBox(const std::string& name, Vec3 position, Vec2 size = {1, 1},
                                    SceneObject parent = {}) {
    SceneObject object = SceneObject::Create(name, parent);
    // Set after parenting, and in world space: a child given the same position as its parent ends
    // up at local zero. The size, in contrast, is local and grows with the parent's scale.
    object.SetPosition(position);
    Ref<BoxCollider2D> box = object.AddComponent<BoxCollider2D>();
    box->size = size;
    return box;
  }
  // The body gets a unit box and keeps the default type, which is dynamic; tests that need another
  // type set it afterwards.
  static Ref<Rigidbody2D> MakeBody(const std::string& name, Vec3 position, float gravityScale) {
    Ref<BoxCollider2D> box = MakeBox(name, position);
    Ref<Rigidbody2D> body = box->gameObject().AddComponent<Rigidbody2D>();
    body->gravityScale = gravityScale;
    return body;
  }
  // Turns a missing collider into an empty SceneObject, so callers can compare objects directly or
  // use EXPECT_FALSE for a miss.
  static SceneObject Hit(Vec2 point, int mask = Physics2D::kAllLayers) {
    Ref<BoxCollider2D> hit = Physics2D::OverlapPoint(point, mask);
    return hit ? hit->gameObject() : SceneObject();
  }

  HeadlessEngine headless{TestServices()};
};

TEST_F(Physics2DTest, PointQueryHitsTheBoxUnderThePoint) {
  SceneObject a = MakeBox("a", {0, 0, 0})->gameObject();
  SceneObject b = MakeBox("b", {2, 0, 0}, {1, 3})->gameObject();
  struct Case {
    Vec2 point;
    SceneObject expected;
  };
  // Box a covers -0.5 to 0.5 on both axes; box b covers x 1.5 to 2.5 and y -1.5 to 1.5. The point
  // (0.5, 0) lies exactly on a's edge and counts as a hit, while 0.51 is outside.
  const std::vector<Case> cases{
      {{0, 0}, a},       {{0.45f, -0.45f}, a}, {{0.5f, 0}, a},        {{2.3f, 1.4f}, b},
      {{1, 0}, nullptr}, {{2, 1.6f}, nullptr}, {{0, 0.51f}, nullptr},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Hit(c.point), c.expected) << "at " << c.point.x << ", " << c.point.y;
  }
}

TEST_F(Physics2DTest, ScaleRotationOffsetAndParentShapeTheBox) {
  SceneObject parent = SceneObject::Create("parent");
  parent.SetPosition({10, 0, 0});
  parent.SetLocalScale({2, 2, 1});
  Ref<BoxCollider2D> box = MakeBox("child", {10, 0, 0}, {3, 1}, parent);
  // The offset is local too, so the parent's scale of 2 turns 0.5 into 1 and moves the centre from
  // x 10 to 11.
  box->offset = {0.5f, 0};
  // World box: centre (11, 0), 6 wide, 2 high.
  EXPECT_EQ(Hit({13.9f, 0.9f}), box->gameObject());
  EXPECT_FALSE(Hit({14.1f, 0}));
  EXPECT_FALSE(Hit({11, 1.1f}));

  parent.SetLocalEulerAngles({0, 0, 90});
  // Turned about the parent: centre (10, 1), 2 wide, 6 high.
  EXPECT_EQ(Hit({10.9f, 3.9f}), box->gameObject());
  // This point was inside the box before the turn, when it reached from x 8 to 14; now it ends at
  // x 11.
  EXPECT_FALSE(Hit({12, 0}));
}

TEST_F(Physics2DTest, DisabledCollidersAndInactiveObjectsAreNeverHit) {
  Ref<BoxCollider2D> box = MakeBox("box", {0, 0, 0});
  SceneObject parent = SceneObject::Create("parent");
  Ref<BoxCollider2D> child = MakeBox("child", {5, 0, 0}, {1, 1}, parent);

  box->SetEnabled(false);
  EXPECT_FALSE(Hit({0, 0}));
  box->SetEnabled(true);
  EXPECT_EQ(Hit({0, 0}), box->gameObject());

  box->gameObject().SetActive(false);
  parent.SetActive(false);
  EXPECT_FALSE(Hit({0, 0}));
  EXPECT_FALSE(Hit({5, 0})) << "inactive through its parent";
  // Only the parent was switched off, so switching it on again is enough to bring the child back.
  parent.SetActive(true);
  EXPECT_EQ(Hit({5, 0}), child->gameObject());
}

TEST_F(Physics2DTest, TemplatesAreNotHitButTheirCopiesAre) {
  Ref<BoxCollider2D> original = MakeBox("template", {0, 0, 0});
  SceneObject templateObject = original->gameObject();
  templateObject.SetActive(false);
  // The copy takes over the inactive state, so neither object is found until the copy itself is
  // activated.
  SceneObject copy = SceneObject::Instantiate(templateObject);
  EXPECT_FALSE(Hit({0, 0}));
  copy.SetActive(true);
  EXPECT_EQ(Hit({0, 0}), copy);
  copy.Destroy();
  EXPECT_EQ(Hit({0, 0}), copy) << "until the frame's destruction step";
  headless.Step();
  EXPECT_FALSE(Hit({0, 0}));
}

TEST_F(Physics2DTest, ABoxMovedByItsTransformIsFoundThereInTheSameFrame) {
  SceneObject block = SceneObject::Create("block");
  Ref<BoxCollider2D> box = MakeBox("box", {0, 0, 0}, {1, 1}, block);
  EXPECT_EQ(Hit({0, 0}), box->gameObject());
  // Only the parent moves, and no frame runs before the queries, so they cannot rely on a step to
  // bring the box up to date.
  block.SetPosition({3, 2, 0});
  EXPECT_FALSE(Hit({0, 0}));
  EXPECT_EQ(Hit({3, 2}), box->gameObject());
  box->size = {3, 1};
  // Three wide about x 3, the box reaches 4.5; at its old width it would end at 3.5 and miss this
  // point.
  EXPECT_EQ(Hit({4.4f, 2}), box->gameObject()) << "a new size counts too";
}

TEST_F(Physics2DTest, ABoxFollowsItsAncestorsAndANewParentWithoutMovingItself) {
  SceneObject top = SceneObject::Create("top");
  SceneObject middle = SceneObject::Create("middle", top);
  Ref<BoxCollider2D> box = MakeBox("box", {2, 0, 0}, {1, 1}, middle);
  EXPECT_EQ(Hit({2, 0}), box->gameObject());
  // Whole frames pass before the ancestors change, so the box must follow even after it has been
  // at rest.
  headless.Step(2);
  // A quarter turn about the origin carries the box from (2, 0) to (0, 2). The later scale of 2 on
  // the middle object doubles that distance to (0, 4).
  top.SetLocalEulerAngles({0, 0, 90});
  EXPECT_FALSE(Hit({2, 0}));
  EXPECT_EQ(Hit({0, 2}), box->gameObject()) << "a rotated grandparent";
  middle.SetLocalScale({2, 2, 1});
  EXPECT_EQ(Hit({0, 4}), box->gameObject()) << "a scaled parent";
  SceneObject elsewhere = SceneObject::Create("elsewhere");
  elsewhere.SetPosition({-6, -6, 0});
  // With false the local position (2, 0) is kept instead of the world position, so the box lands
  // at (-6 + 2, -6).
  box->gameObject().SetParent(elsewhere, false);
  headless.Step(2);
  EXPECT_FALSE(Hit({0, 4}));
  EXPECT_EQ(Hit({-4, -6}), box->gameObject()) << "a new parent";
}

TEST_F(Physics2DTest, LayerMaskSelectsByTheObjectLayer) {
  Ref<BoxCollider2D> box = MakeBox("box", {0, 0, 0});
  box->gameObject().SetLayer(5);
  EXPECT_EQ(Hit({0, 0}), box->gameObject());
  // The mask holds one bit for each layer number, so layer 5 is matched by 1 << 5 and not by bit
  // 0.
  EXPECT_FALSE(Hit({0, 0}, 1 << 0));
  EXPECT_EQ(Hit({0, 0}, 1 << 5), box->gameObject());
}

TEST_F(Physics2DTest, OverlappingBoxesGiveTheMostRecentlyEnabled) {
  Ref<BoxCollider2D> first = MakeBox("first", {0, 0, 0});
  Ref<BoxCollider2D> second = MakeBox("second", {0.5f, 0, 0});
  // The first box ends at x 0.5 and the second starts at x 0, so 0.25 lies in both and 0.75 in the
  // second alone.
  EXPECT_EQ(Hit({0.25f, 0}), second->gameObject());
  // Switching the first box off and on makes it the latest enabled, which reverses the answer
  // where the two overlap.
  first->SetEnabled(false);
  first->SetEnabled(true);
  EXPECT_EQ(Hit({0.25f, 0}), first->gameObject());
  EXPECT_EQ(Hit({0.75f, 0}), second->gameObject());
}

TEST_F(Physics2DTest, ADynamicBodyLandsOnAStaticBoxMovedWhileNothingElseWasInTheWorld) {
  Ref<BoxCollider2D> ground = MakeBox("ground", {0, 0, 0}, {10, 1});
  headless.RunSeconds(0.5);
  // The ground moves while there is no body to simulate. Were its shape left at y 0, the body
  // created there later would start inside it instead of falling to the new place.
  ground->gameObject().SetPosition({0, -2, 0});
  headless.RunSeconds(0.5);
  Ref<Rigidbody2D> body = MakeBody("falling", {0, 0, 0}, 1);
  headless.RunSeconds(3);
  // The body's centre rests half a unit above the ground's top, hence -1. The fall of one unit
  // takes about 0.45 s, so 3 s leaves time to settle.
  EXPECT_NEAR(body->gameObject().position().y, -1, 0.05f) << "resting on the ground's top at -1.5";
}

struct FallCase {
  std::string name;
  RigidbodyType2D type;
  float gravityScale;
};

TEST_F(Physics2DTest, BodiesFallByTheirGravityScale) {
  const std::vector<FallCase> cases{{"dynamic", RigidbodyType2D::Dynamic, 1},
                                    {"dynamic, scale 6", RigidbodyType2D::Dynamic, 6},
                                    {"dynamic, scale 0", RigidbodyType2D::Dynamic, 0},
                                    {"kinematic", RigidbodyType2D::Kinematic, 6},
                                    {"static", RigidbodyType2D::Static, 6}};
  std::vector<Ref<Rigidbody2D>> bodies;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // Ten units apart, the unit boxes never touch each other. The depth of 0.5 is there to show
    // that simulation writes back x and y without disturbing z.
    bodies.push_back(MakeBody(cases[i].name, {static_cast<float>(i) * 10, 0, 0.5f}, cases[i].gravityScale));
    bodies.back()->bodyType = cases[i].type;
  }
  headless.RunSeconds(1);  // 50 fixed steps
  // After step k the speed is g * k * step, so the distance is the sum of g * k * step * step for
  // k from 1 to 50. At scale 1 that is 9.81 * 0.0004 * 1275 = 5.003, a little more than the 4.905
  // of continuous motion; the tolerance is tight enough to tell them apart.
  const int steps = 50;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    // Kinematic and static bodies ignore their gravity scale of 6 and must stay exactly where they
    // were.
    const bool falls = cases[i].type == RigidbodyType2D::Dynamic;
    const float g = falls ? kGravity * cases[i].gravityScale : 0;
    // The solver integrates velocity, then position, once per step.
    const float expectedY = -g * kStep * kStep * steps * (steps + 1) / 2;
    const SceneObject object = bodies[i]->gameObject();
    EXPECT_NEAR(bodies[i]->velocity().y, -g, 1e-3);
    EXPECT_NEAR(object.position().y, expectedY, 1e-3);
    EXPECT_FLOAT_EQ(object.position().x, static_cast<float>(i) * 10);
    EXPECT_FLOAT_EQ(object.position().z, 0.5f) << "the depth is the object's own";
    EXPECT_EQ(Hit({object.position().x, expectedY}), object) << "its box went with it";
  }
}

TEST_F(Physics2DTest, ImpulsesChangeVelocityAtOnceByTheBodyMass) {
  for (float mass : {1.0f, 2.0f}) {
    SCOPED_TRACE(mass);
    Ref<Rigidbody2D> body = MakeBody("thrown", {0, 0, 0}, 0);
    body->mass = mass;
    // No frame runs before the velocity is read: an impulse divides by the mass and applies at
    // once.
    body->AddForce({3, 4}, ForceMode2D::Impulse);
    EXPECT_NEAR(body->velocity().x, 3 / mass, 1e-5);
    EXPECT_NEAR(body->velocity().y, 4 / mass, 1e-5);
    // A unit box of mass m turns at 6 / m rad/s from a unit torque impulse (inertia m / 6).
    body->AddTorque(1, ForceMode2D::Impulse);
    // Angular velocity is reported in degrees per second: 6 rad/s is about 343.8 for mass 1, and
    // half that for mass 2.
    EXPECT_NEAR(body->angularVelocity(), 6 / mass * 180 / 3.14159265f, 1e-2);
    headless.RunSeconds(0.5);  // 25 steps
    EXPECT_NEAR(body->gameObject().position().x, 1.5f / mass, 1e-4);
    EXPECT_NEAR(body->gameObject().position().y, 2 / mass, 1e-4);
    // Half a second at 6 / mass rad/s is 3 / mass radians, about 171.9 degrees at most, so the
    // angle does not wrap at 360.
    EXPECT_NEAR(body->gameObject().localEulerAngles().z, 3 / mass * 180 / 3.14159265f, 1e-2);
    body->gameObject().Destroy();
    // Destroy waits for a frame, so one runs here to start the next mass in a world without this
    // body.
    headless.Step();
  }
}

TEST_F(Physics2DTest, ForceActsOverTheNextStepOnly) {
  Ref<Rigidbody2D> body = MakeBody("pushed", {0, 0, 0}, 0);
  body->AddForce({50, 0});
  EXPECT_EQ(body->velocity().x, 0);
  headless.RunSeconds(0.1);
  // Five steps ran, but the force counted in one of them: 50 * 0.02 = 1 for a unit mass. Acting in
  // all five it would give 5.
  EXPECT_NEAR(body->velocity().x, 50 * kStep, 1e-5);
}

TEST_F(Physics2DTest, AKinematicCopyMadeDynamicTakesAnImpulseAtOnce) {
  SceneObject templateObject = SceneObject::Create("text");
  templateObject.AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
  templateObject.AddComponent<BoxCollider2D>()->size = {2, 1};
  templateObject.SetActive(false);

  SceneObject copy = SceneObject::Instantiate(templateObject);
  copy.SetPosition({3.5f, 4, 0});
  copy.SetActive(true);
  Ref<Rigidbody2D> body = copy.GetComponent<Rigidbody2D>();
  // The type change, the gravity scale and both impulses come with no frame between them, and the
  // velocity must already show the result.
  body->bodyType = RigidbodyType2D::Dynamic;
  body->gravityScale = 6;
  body->AddForce({0, 22}, ForceMode2D::Impulse);
  body->AddTorque(1, ForceMode2D::Impulse);
  EXPECT_NEAR(body->velocity().y, 22, 1e-4);
  EXPECT_GT(body->angularVelocity(), 0);

  // Gravity at scale 6 is about 58.9, so the copy climbs for 22 / 58.9 = 0.37 s and is back at its
  // start after about 0.75 s. At 0.2 s it is still rising, and at 1.2 s it is well below.
  headless.RunSeconds(0.2);
  EXPECT_GT(copy.position().y, 4) << "it jumps";
  EXPECT_GT(copy.localEulerAngles().z, 0) << "and spins";
  headless.RunSeconds(1);
  EXPECT_LT(copy.position().y, 4) << "then falls away";
  // The copy's motion must not reach the template, which is still at the origin.
  EXPECT_EQ(templateObject.position().y, 0);
}

TEST_F(Physics2DTest, MovingTheObjectOfADynamicBodyTeleportsIt) {
  Ref<Rigidbody2D> body = MakeBody("body", {0, 0, 0}, 1);
  headless.RunSeconds(0.5);
  body->gameObject().SetPosition({5, 5, 0});
  const float vy = body->velocity().y;
  headless.Step(2);  // one fixed step
  EXPECT_NEAR(body->gameObject().position().x, 5, 1e-5);
  EXPECT_LT(body->gameObject().position().y, 5);
  // The speed is about -4.9 here, so one step drops the body by about 0.1. The bound allows about
  // 0.29 and would fail if the body were pulled back towards its old place.
  EXPECT_GT(body->gameObject().position().y, 5 + 3 * vy * kStep) << "from the new place, velocity kept";
}

TEST_F(Physics2DTest, ABodyOffItsCollidersLeavesThemStaticInPlace) {
  Ref<Rigidbody2D> body = MakeBody("body", {0, 0, 0}, 1);
  headless.RunSeconds(0.5);
  // Only the body is switched off. Its collider stays enabled, so the box can still be hit where
  // the fall stopped.
  body->SetEnabled(false);
  EXPECT_FALSE(body->isSimulated());
  const Vec3 stopped = body->gameObject().position();
  headless.RunSeconds(0.5);
  EXPECT_EQ(body->gameObject().position(), stopped);
  EXPECT_EQ(Hit(stopped.xy()), body->gameObject());
  body->SetEnabled(true);
  headless.RunSeconds(0.5);
  EXPECT_LT(body->gameObject().position().y, stopped.y);
}

TEST_F(Physics2DTest, TimeScaleZeroStopsPhysics) {
  Ref<Rigidbody2D> body = MakeBody("body", {0, 0, 0}, 6);
  headless.RunSeconds(0.2);
  const Vec3 before = body->gameObject().position();
  const Vec2 velocity = body->velocity();
  ASSERT_LT(before.y, 0);
  Time::SetTimeScale(0);
  headless.RunSeconds(1);
  // Exact equality holds because no fixed step runs at scale 0, so nothing rewrites the position
  // or velocity.
  EXPECT_EQ(body->gameObject().position(), before);
  EXPECT_EQ(body->velocity(), velocity);
  Time::SetTimeScale(1);
  // Two frames make 1/30 s, more than one fixed step of 0.02 s, so at least one step is due.
  headless.Step(2);
  EXPECT_LT(body->gameObject().position().y, before.y);
}

}  // namespace
