/*
 * Supplies a physics step that ignores its argument and simulates nothing.
 */
#include "platform/physics_2d.h"

void Physics2D::Step(double) {}
