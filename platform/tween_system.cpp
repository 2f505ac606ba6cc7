/*
 * Discards the delta it is given, so a call changes nothing.
 */
#include "platform/tween_system.h"

void TweenSystem::Advance(double) {}
