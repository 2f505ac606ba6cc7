#pragma once

#include <memory>

#include "platform/core/math_types.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/scene/component_ref.h"

// The 2D physics world, stepped on the fixed clock. Box colliders and rigid bodies register
// themselves while they are enabled on active objects; colliders that no dynamic body moves follow
// their objects' transforms, re-synced when those moved: before a query all of them, before a step or a
// force those a dynamic body could touch.
class Physics2D {
 public:
  static constexpr Vec2 kGravity{0, -9.81f};
  static constexpr int kAllLayers = ~0;

  Physics2D();
  ~Physics2D();
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  // The engine calls this on the fixed clock.
  void Step(double seconds);

  // The collider containing the point, among those whose object's layer is in the mask (bit n = layer n).
  // Where several overlap, the one enabled most recently wins. Edges count as inside.
  static Ref<BoxCollider2D> OverlapPoint(Vec2 point, int layerMask = kAllLayers);

 private:
  friend class BoxCollider2D;
  friend class Rigidbody2D;
  struct Impl;

  void AddCollider(BoxCollider2D& collider);
  void RemoveCollider(BoxCollider2D& collider);
  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);

  void AddForce(Rigidbody2D& body, Vec2 force, ForceMode2D mode);
  void AddTorque(Rigidbody2D& body, float torque, ForceMode2D mode);
  Vec2 VelocityOf(const Rigidbody2D& body) const;
  void SetVelocity(Rigidbody2D& body, Vec2 velocity);
  float AngularVelocityOf(const Rigidbody2D& body) const;
  void SetAngularVelocity(Rigidbody2D& body, float degreesPerSecond);
  bool IsSimulated(const Rigidbody2D& body) const;

  Ref<BoxCollider2D> ColliderAt(Vec2 point, int layerMask);

  std::unique_ptr<Impl> impl_;
};
