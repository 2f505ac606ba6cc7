/*
 * Computes eased progress by one formula per case; the two InOutQuad halves meet at 0.5.
 */
#include "platform/animation/ease.h"

float EaseValue(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad:
      if (t < 0.5f) return 2 * t * t;
      return 1 - 2 * (1 - t) * (1 - t);
  }
  return t;
}
