#pragma once

// The player's wish for less motion: the same game with its shakes, bursts and pulses toned down. The
// menu's switch keeps the choice under "ReducedMotion" (1 for less motion, 0 for all of it); until the
// player chooses, the device's own setting decides (the browser's prefers-reduced-motion).
namespace MotionPreference {

bool Reduced();
void SetReduced(bool reduced);
// How much of an effect's motion to play: all of it, or `reducedShare` of it with reduced motion.
float Share(float reducedShare);

}  // namespace MotionPreference
