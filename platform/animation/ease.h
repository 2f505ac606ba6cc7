#pragma once

// Easing functions of the tweening library. Default is what a tween uses unless told otherwise.
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, Default = OutQuad };

// Eased progress for progress t in 0..1 (0 at t = 0, exactly 1 at t = 1).
float EaseValue(Ease ease, float t);
