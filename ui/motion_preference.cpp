/*
 * Asks the preferences on every call, so a change counts from the next call on.
 */
#include "ui/motion_preference.h"

#include "platform/device/device.h"
#include "platform/scene/engine.h"
#include "platform/storage/prefs_store.h"

namespace {

constexpr const char* kKey = "ReducedMotion";

}  // namespace

namespace MotionPreference {

bool Reduced() {
  Engine& engine = Engine::Current();
  // HasKey tells a stored 0 from no choice: full motion once chosen overrides the device's wish.
  if (!engine.prefs().HasKey(kKey)) return engine.device().prefersReducedMotion;
  return engine.prefs().GetInt(kKey, 0) != 0;
}

void SetReduced(bool reduced) { Engine::Current().prefs().SetInt(kKey, reduced ? 1 : 0); }

float Share(float reducedShare) { return Reduced() ? reducedShare : 1.0f; }

}  // namespace MotionPreference
