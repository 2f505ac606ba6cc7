/*
 * Empty bodies: calling these steps changes nothing and ignores the delta.
 */
#include "platform/input_state.h"
#include "platform/physics_2d.h"
#include "platform/tween_system.h"

void TweenSystem::Advance(double) {}
void InputState::BeginFrame() {}
void Physics2D::Step(double) {}
