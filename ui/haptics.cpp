#include "ui/haptics.h"

#include <string>

#include "platform/core/log.h"
#include "platform/device/java_bridge.h"
#include "toolkit/vibration.h"
#include "ui/device_switch.h"

namespace {

void Buzz(bool light) {
  if (!DeviceSwitches::On(DeviceSwitch::Vibration)) return;
  // A phone that refuses is no reason to stop the game: the buzz is left out.
  try {
    Velmora::Vibration::trigger(light);
  } catch (const JavaException& error) {
    Log::Warning(std::string("no vibration: ") + error.what());
  }
}

}  // namespace

namespace Haptics {

void RefusedPush() { Buzz(true); }

void GameOver() { Buzz(false); }

}  // namespace Haptics
