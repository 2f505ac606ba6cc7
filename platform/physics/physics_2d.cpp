#include "platform/physics/physics_2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>

#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// A shape recomputed from a moved transform differs by rounding only; below this nothing is rebuilt.
constexpr float kShapeTolerance = 1e-5f;
constexpr float kMinimumMass = 1e-4f;
constexpr float kDegreesPerRadian = 180.0f / std::numbers::pi_v<float>;

using Quad = std::array<b2Vec2, 4>;

struct Pose {
  Vec2 position;
  float degrees = 0;
  friend bool operator==(const Pose&, const Pose&) = default;
};

// An object's world transform in the plane: origin, images of the unit axes, z rotation.
struct Frame {
  Vec2 origin;
  Vec2 ex;
  Vec2 ey;
  float degrees = 0;
  friend bool operator==(const Frame&, const Frame&) = default;
  Pose pose() const { return {origin, degrees}; }
};

Pose PoseOf(const SceneObject& object) { return {object.position().xy(), object.eulerAngles().z}; }

Frame FrameOf(const SceneObject& object) {
  const Vec3 origin = object.TransformPoint({0, 0, 0});
  return {origin.xy(), (object.TransformPoint({1, 0, 0}) - origin).xy(),
          (object.TransformPoint({0, 1, 0}) - origin).xy(), object.eulerAngles().z};
}

b2BodyType ToBox2D(RigidbodyType2D type) {
  switch (type) {
    case RigidbodyType2D::Dynamic: return b2_dynamicBody;
    case RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case RigidbodyType2D::Static: return b2_staticBody;
  }
  return b2_staticBody;
}

// The corners of a box (in its object's local units) in the frame of the body that carries it.
Quad BoxInBodyFrame(const Frame& object, Vec2 size, Vec2 offset, const Pose& body) {
  const float radians = -body.degrees / kDegreesPerRadian;
  const float c = std::cos(radians);
  const float s = std::sin(radians);
  const float hx = size.x / 2;
  const float hy = size.y / 2;
  const std::array<Vec2, 4> corners{{{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}}};
  Quad quad;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const Vec2 local = corners[i] + offset;
    const Vec2 d = object.origin + object.ex * local.x + object.ey * local.y - body.position;
    quad[i] = b2Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
  }
  return quad;
}

bool SameQuad(const Quad& a, const Quad& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::abs(a[i].x - b[i].x) > kShapeTolerance || std::abs(a[i].y - b[i].y) > kShapeTolerance) return false;
  }
  return true;
}

// A box squashed to a line or a point (size or scale 0, as in a shrink effect) has no shape to hit.
bool HasArea(const Quad& quad) {
  const b2Vec2 a = quad[1] - quad[0];
  const b2Vec2 b = quad[3] - quad[0];
  return a.Length() > b2_linearSlop && b.Length() > b2_linearSlop &&
         std::abs(b2Cross(a, b)) > b2_linearSlop * b2_linearSlop;
}

std::uint64_t SerialOf(const SceneComponent& component) { return scene_detail::IdOfComponent(&component).serial; }

struct BodyRecord {
  Ref<Rigidbody2D> component;  // none for the static body of a collider without a rigid body
  SceneObject object;
  b2Body* body = nullptr;         // owned by the world
  Pose synced;                    // the object's pose when last pushed to (or taken from) the body
  std::uint64_t syncedStamp = 0;  // the object's transform stamp when `synced` was read from it
  RigidbodyType2D type = RigidbodyType2D::Static;
  float mass = 1;
  bool massDirty = true;
  b2Vec2 stepStartPosition;
  float stepStartAngle = 0;
};

struct ColliderRecord {
  Ref<BoxCollider2D> component;
  SceneObject object;
  std::uint64_t enableOrder = 0;
  bool needsCarrier = true;
  BodyRecord* carrier = nullptr;  // the body the fixture is on: a rigid body's, or ownBody
  std::unique_ptr<BodyRecord> ownBody;
  b2Fixture* fixture = nullptr;  // owned by carrier->body
  // What the fixture was built from; shaped is false until it was built once on this carrier.
  bool shaped = false;
  Frame frame;
  Pose carrierPose;
  Vec2 size;
  Vec2 offset;
  bool isTrigger = false;
  Quad quad{};
  std::uint64_t stamp = 0;  // the object's transform stamp when `frame` was read from it
};

class PointQuery final : public b2QueryCallback {
 public:
  PointQuery(b2Vec2 point, int layerMask) : point_(point), mask_(static_cast<unsigned>(layerMask)) {}

  bool ReportFixture(b2Fixture* fixture) override {
    if (!fixture->TestPoint(point_)) return true;
    // NOLINTNEXTLINE(performance-no-int-to-ptr): Box2D keeps the user data as an integer
    auto* record = reinterpret_cast<ColliderRecord*>(fixture->GetUserData().pointer);
    const BoxCollider2D* collider = record->component.get();
    if (!collider || collider->isRemoved() || !collider->isActiveAndEnabled()) return true;
    const int layer = record->object.layer();
    if (layer < 0 || layer > 31 || (mask_ & (1u << layer)) == 0) return true;
    if (!best_ || record->enableOrder > best_->enableOrder) best_ = record;
    return true;
  }

  const ColliderRecord* best() const { return best_; }

 private:
  b2Vec2 point_;
  unsigned mask_;
  const ColliderRecord* best_ = nullptr;
};

}  // namespace

struct Physics2D::Impl {
  b2World world{b2Vec2(kGravity.x, kGravity.y)};
  // Keyed by component serial, which grows with creation, so iteration follows creation order.
  std::map<std::uint64_t, std::unique_ptr<BodyRecord>> bodies;
  std::map<std::uint64_t, std::unique_ptr<ColliderRecord>> colliders;
  std::uint64_t enableCount = 0;
  bool carriersDirty = false;
  // Bodies, fixtures or transforms changed since the world last stepped (its broadphase has work).
  bool worldChanged = false;

  BodyRecord* FindBody(const Rigidbody2D& component) const {
    auto found = bodies.find(SerialOf(component));
    return found == bodies.end() ? nullptr : found->second.get();
  }

  b2Body* CreateBody(b2BodyType type, const Pose& pose, float gravityScale) {
    b2BodyDef def;
    def.type = type;
    def.position.Set(pose.position.x, pose.position.y);
    def.angle = pose.degrees / kDegreesPerRadian;
    def.gravityScale = gravityScale;
    worldChanged = true;
    return world.CreateBody(&def);
  }

  void MarkAllNeedCarrier() {
    for (auto& [serial, collider] : colliders) collider->needsCarrier = true;
    carriersDirty = true;
  }

  BodyRecord* CarrierFor(SceneObject object) const {
    for (SceneObject up = object; up; up = up.parent()) {
      for (const Ref<Rigidbody2D>& body : up.GetComponents<Rigidbody2D>()) {
        if (BodyRecord* record = FindBody(*body)) return record;
      }
    }
    return nullptr;
  }

  void Detach(ColliderRecord& collider) {
    if (collider.fixture) {
      collider.carrier->body->DestroyFixture(collider.fixture);
      collider.carrier->massDirty = true;
      collider.fixture = nullptr;
      worldChanged = true;
    }
    if (collider.ownBody) {
      world.DestroyBody(collider.ownBody->body);
      worldChanged = true;
      collider.ownBody.reset();
    }
    collider.carrier = nullptr;
    collider.shaped = false;
  }

  void ResolveCarriers() {
    if (!carriersDirty) return;
    carriersDirty = false;
    for (auto& [serial, record] : colliders) {
      ColliderRecord& collider = *record;
      if (!collider.needsCarrier) continue;
      collider.needsCarrier = false;
      BodyRecord* wanted = CarrierFor(collider.object);
      if (wanted ? collider.carrier == wanted : collider.ownBody != nullptr) continue;
      Detach(collider);
      if (!wanted) {
        auto own = std::make_unique<BodyRecord>();
        own->object = collider.object;
        own->synced = PoseOf(collider.object);
        own->body = CreateBody(b2_staticBody, own->synced, 1);
        collider.ownBody = std::move(own);
        wanted = collider.ownBody.get();
      }
      collider.carrier = wanted;
    }
  }

  void SyncSettings(BodyRecord& record) {
    const Rigidbody2D& component = *record.component;
    if (component.bodyType != record.type) {
      record.type = component.bodyType;
      record.body->SetType(ToBox2D(record.type));
      record.massDirty = true;
    }
    if (record.body->GetGravityScale() != component.gravityScale) record.body->SetGravityScale(component.gravityScale);
    if (component.mass != record.mass) {
      record.mass = component.mass;
      record.massDirty = true;
    }
  }

  // Someone moved the object (a tween, game code): the body jumps there.
  void SyncPose(BodyRecord& record) {
    const std::uint64_t stamp = record.object.transformStamp();
    if (stamp == record.syncedStamp) return;
    record.syncedStamp = stamp;
    SyncPose(record, PoseOf(record.object));
  }

  void SyncPose(BodyRecord& record, const Pose& pose) {
    if (pose == record.synced) return;
    record.synced = pose;
    worldChanged = true;
    record.body->SetTransform(b2Vec2(pose.position.x, pose.position.y), pose.degrees / kDegreesPerRadian);
    if (record.body->GetType() != b2_staticBody) record.body->SetAwake(true);
  }

  void SyncCollider(ColliderRecord& collider) {
    const BoxCollider2D& component = *collider.component;
    // An object that did not move has the frame it had at its last sync; only the box's own
    // settings or its carrier can have changed.
    const std::uint64_t stamp = collider.object.transformStamp();
    if (collider.shaped && stamp == collider.stamp && collider.carrier->synced == collider.carrierPose &&
        component.size == collider.size && component.offset == collider.offset &&
        component.isTrigger == collider.isTrigger) {
      return;
    }
    collider.stamp = stamp;
    const Frame frame = FrameOf(collider.object);
    if (collider.ownBody) SyncPose(*collider.ownBody, frame.pose());
    const Pose& carrierPose = collider.carrier->synced;
    if (collider.shaped && frame == collider.frame && carrierPose == collider.carrierPose &&
        component.size == collider.size && component.offset == collider.offset &&
        component.isTrigger == collider.isTrigger) {
      return;
    }
    const Quad quad = BoxInBodyFrame(frame, component.size, component.offset, carrierPose);
    const bool sameFixture =
        collider.shaped && component.isTrigger == collider.isTrigger && SameQuad(quad, collider.quad);
    collider.shaped = true;
    collider.frame = frame;
    collider.carrierPose = carrierPose;
    collider.size = component.size;
    collider.offset = component.offset;
    if (sameFixture) return;
    collider.isTrigger = component.isTrigger;
    collider.quad = quad;
    if (collider.fixture) {
      collider.carrier->body->DestroyFixture(collider.fixture);
      collider.fixture = nullptr;
      collider.carrier->massDirty = true;
      worldChanged = true;
    }
    if (!HasArea(quad)) return;
    b2PolygonShape shape;
    shape.Set(quad.data(), static_cast<int32>(quad.size()));
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1;
    def.isSensor = collider.isTrigger;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(&collider);
    collider.fixture = collider.carrier->body->CreateFixture(&def);
    worldChanged = true;
    collider.carrier->massDirty = true;
  }

  // The body weighs `mass`; its colliders give the spread of that mass (a unit square without any).
  static void ApplyMass(BodyRecord& record) {
    record.massDirty = false;
    if (record.type != RigidbodyType2D::Dynamic) return;
    record.body->ResetMassData();
    b2MassData data;
    record.body->GetMassData(&data);
    const float mass = std::max(record.mass, kMinimumMass);
    const float centreSquared = b2Dot(data.center, data.center);
    if (data.mass > 0) {
      const float centralInertia = data.I - data.mass * centreSquared;
      data.I = centralInertia * mass / data.mass + mass * centreSquared;
    } else {
      data.center.SetZero();
      data.I = mass / 6;
    }
    data.mass = mass;
    record.body->SetMassData(&data);
  }

  bool AnyMovingBody() const {
    for (const auto& [serial, body] : bodies) {
      if (body->type != RigidbodyType2D::Static) return true;
    }
    return false;
  }

  // Only a dynamic body makes contacts; without one carrying a box, boxes on their own static bodies
  // matter to point queries alone.
  bool AnyDynamicBodyCarriesABox() const {
    for (const auto& [serial, collider] : colliders) {
      if (collider->carrier && !collider->ownBody && collider->carrier->type == RigidbodyType2D::Dynamic) return true;
    }
    return false;
  }

  // Bodies first: colliders are shaped in the frame of the body that carries them. Boxes on their own
  // static bodies matter to point queries only, unless a dynamic body could touch them: a step or a
  // force leaves them for the next query.
  void Sync(bool forQuery) {
    ResolveCarriers();
    for (auto& [serial, body] : bodies) {
      SyncSettings(*body);
      SyncPose(*body);
    }
    // Without rigid bodies every box is on its own static body.
    if (!forQuery && bodies.empty()) return;
    const bool staticBoxesToo = forQuery || AnyDynamicBodyCarriesABox();
    for (auto& [serial, collider] : colliders) {
      if (staticBoxesToo || !collider->ownBody) SyncCollider(*collider);
    }
    for (auto& [serial, body] : bodies) {
      if (body->massDirty) ApplyMass(*body);
    }
  }

  static void WriteBack(BodyRecord& record) {
    const b2Vec2 position = record.body->GetPosition();
    const float angle = record.body->GetAngle();
    const bool moved = position != record.stepStartPosition;
    const bool turned = angle != record.stepStartAngle;
    if (!moved && !turned) return;
    SceneObject object = record.object;
    if (moved) object.SetPosition({position.x, position.y, object.position().z});
    if (turned) {
      const SceneObject parent = object.parent();
      const Vec3 local = object.localEulerAngles();
      const float parentDegrees = parent ? parent.eulerAngles().z : 0;
      object.SetLocalEulerAngles({local.x, local.y, angle * kDegreesPerRadian - parentDegrees});
    }
    record.synced = PoseOf(object);
    record.syncedStamp = object.transformStamp();
  }

  void Step(double seconds) {
    Sync(false);
    for (auto& [serial, body] : bodies) {
      body->stepStartPosition = body->body->GetPosition();
      body->stepStartAngle = body->body->GetAngle();
    }
    // Only bodies that are not static move or touch anything; without one, and with nothing changed in
    // the world since it last stepped, a step would leave every body and fixture as it is.
    if (!worldChanged && !AnyMovingBody()) return;
    worldChanged = false;
    world.Step(static_cast<float>(seconds), kVelocityIterations, kPositionIterations);
    for (auto& [serial, body] : bodies) {
      if (body->type != RigidbodyType2D::Static) WriteBack(*body);
    }
  }
};

Physics2D::Physics2D() : impl_(std::make_unique<Impl>()) {}

Physics2D::~Physics2D() = default;

void Physics2D::Step(double seconds) { impl_->Step(seconds); }

Ref<BoxCollider2D> Physics2D::OverlapPoint(Vec2 point, int layerMask) {
  return Engine::Current().physics().ColliderAt(point, layerMask);
}

Ref<BoxCollider2D> Physics2D::ColliderAt(Vec2 point, int layerMask) {
  impl_->Sync(true);
  const b2Vec2 at(point.x, point.y);
  PointQuery query(at, layerMask);
  b2AABB box;
  box.lowerBound = at;
  box.upperBound = at;
  impl_->world.QueryAABB(&query, box);
  return query.best() ? query.best()->component : Ref<BoxCollider2D>();
}

void Physics2D::AddCollider(BoxCollider2D& collider) {
  auto record = std::make_unique<ColliderRecord>();
  record->component = Ref<BoxCollider2D>(&collider);
  record->object = collider.gameObject();
  record->enableOrder = ++impl_->enableCount;
  const bool added = impl_->colliders.emplace(SerialOf(collider), std::move(record)).second;
  assert(added && "a collider registered twice");
  (void)added;
  impl_->carriersDirty = true;
}

void Physics2D::RemoveCollider(BoxCollider2D& collider) {
  auto found = impl_->colliders.find(SerialOf(collider));
  if (found == impl_->colliders.end()) return;
  impl_->Detach(*found->second);
  impl_->colliders.erase(found);
}

void Physics2D::AddBody(Rigidbody2D& component) {
  auto record = std::make_unique<BodyRecord>();
  record->component = Ref<Rigidbody2D>(&component);
  record->object = component.gameObject();
  record->type = component.bodyType;
  record->mass = component.mass;
  record->synced = PoseOf(record->object);
  record->syncedStamp = record->object.transformStamp();
  record->body = impl_->CreateBody(ToBox2D(record->type), record->synced, component.gravityScale);
  const bool added = impl_->bodies.emplace(SerialOf(component), std::move(record)).second;
  assert(added && "a rigid body registered twice");
  (void)added;
  // Colliders below it now ride on it.
  impl_->MarkAllNeedCarrier();
}

void Physics2D::RemoveBody(Rigidbody2D& component) {
  auto found = impl_->bodies.find(SerialOf(component));
  if (found == impl_->bodies.end()) return;
  BodyRecord* record = found->second.get();
  // Its fixtures go with the body; its colliders find another carrier at the next sync.
  for (auto& [serial, collider] : impl_->colliders) {
    if (collider->carrier != record) continue;
    collider->fixture = nullptr;
    collider->carrier = nullptr;
    collider->shaped = false;
    collider->needsCarrier = true;
    impl_->carriersDirty = true;
  }
  impl_->world.DestroyBody(record->body);
  impl_->worldChanged = true;
  impl_->bodies.erase(found);
}

void Physics2D::AddForce(Rigidbody2D& component, Vec2 force, ForceMode2D mode) {
  BodyRecord* record = impl_->FindBody(component);
  if (!record) return;
  impl_->Sync(false);
  const b2Vec2 vector(force.x, force.y);
  if (mode == ForceMode2D::Impulse) {
    record->body->ApplyLinearImpulseToCenter(vector, true);
  } else {
    record->body->ApplyForceToCenter(vector, true);
  }
}

void Physics2D::AddTorque(Rigidbody2D& component, float torque, ForceMode2D mode) {
  BodyRecord* record = impl_->FindBody(component);
  if (!record) return;
  impl_->Sync(false);
  if (mode == ForceMode2D::Impulse) {
    record->body->ApplyAngularImpulse(torque, true);
  } else {
    record->body->ApplyTorque(torque, true);
  }
}

Vec2 Physics2D::VelocityOf(const Rigidbody2D& component) const {
  const BodyRecord* record = impl_->FindBody(component);
  if (!record) return {};
  const b2Vec2 velocity = record->body->GetLinearVelocity();
  return {velocity.x, velocity.y};
}

void Physics2D::SetVelocity(Rigidbody2D& component, Vec2 velocity) {
  BodyRecord* record = impl_->FindBody(component);
  if (!record) return;
  impl_->Sync(false);
  record->body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
}

float Physics2D::AngularVelocityOf(const Rigidbody2D& component) const {
  const BodyRecord* record = impl_->FindBody(component);
  return record ? record->body->GetAngularVelocity() * kDegreesPerRadian : 0;
}

void Physics2D::SetAngularVelocity(Rigidbody2D& component, float degreesPerSecond) {
  BodyRecord* record = impl_->FindBody(component);
  if (!record) return;
  impl_->Sync(false);
  record->body->SetAngularVelocity(degreesPerSecond / kDegreesPerRadian);
}

bool Physics2D::IsSimulated(const Rigidbody2D& component) const { return impl_->FindBody(component) != nullptr; }
