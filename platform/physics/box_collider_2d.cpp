/*
 * Registers the box with the current engine's physics while enabled; without a current engine,
 * disabling does nothing.
 */
#include "platform/physics/box_collider_2d.h"

#include "platform/physics/physics_2d.h"
#include "platform/scene/engine.h"

void BoxCollider2D::OnEnable() { Engine::Current().physics().AddCollider(*this); }

void BoxCollider2D::OnDisable() {
  if (Engine::HasCurrent()) Engine::Current().physics().RemoveCollider(*this);
}
