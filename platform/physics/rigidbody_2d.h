#pragma once

#include "platform/core/math_types.h"
#include "platform/scene/scene_component.h"

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

enum class ForceMode2D { Force, Impulse };

// A body of the 2D physics world on its object; the colliders of the object and its descendants ride
// on it. A dynamic body moves under gravity and forces, and its position and z rotation are written
// back to the object after every physics step; moving the object teleports the body. The fields are
// applied at the next physics step, or at once by the operations below.
class Rigidbody2D : public Component<Rigidbody2D> {
 public:
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float gravityScale = 1;
  // The whole body's mass, whatever the size of its colliders; they only shape its rotational inertia.
  float mass = 1;

  // A force acts over the next step; an impulse changes the velocity at once. No effect unless simulated.
  void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
  // In the physics library's units (radians); angular velocity reads in degrees per second.
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  Vec2 velocity() const;
  void SetVelocity(Vec2 velocity);
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  // In the physics world: enabled on an active object.
  bool isSimulated() const;

  void OnEnable() override;
  void OnDisable() override;
};
