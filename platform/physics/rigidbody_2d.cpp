/*
 * Passes each operation of a rigid body to the current engine's physics world, joins that world
 * when the component is enabled and leaves it when disabled.
 */
#include "platform/physics/rigidbody_2d.h"

#include "platform/physics/physics_2d.h"
#include "platform/scene/engine.h"

namespace {

Physics2D& World() { return Engine::Current().physics(); }

}  // namespace

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) { World().AddForce(*this, force, mode); }
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) { World().AddTorque(*this, torque, mode); }
Vec2 Rigidbody2D::velocity() const { return World().VelocityOf(*this); }
void Rigidbody2D::SetVelocity(Vec2 velocity) { World().SetVelocity(*this, velocity); }
float Rigidbody2D::angularVelocity() const { return World().AngularVelocityOf(*this); }
void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) { World().SetAngularVelocity(*this, degreesPerSecond); }
bool Rigidbody2D::isSimulated() const { return World().IsSimulated(*this); }

void Rigidbody2D::OnEnable() { World().AddBody(*this); }

void Rigidbody2D::OnDisable() {
  // The engine's destructor clears the current pointer near its end; a body disabled after that
  // has no world to leave, and Current() would assert.
  if (Engine::HasCurrent()) World().RemoveBody(*this);
}
