/*
 * Keeps each switch as 0 or 1 in the engine's preferences and counts writes, so a reader can
 * compare Changes() with the count it last saw.
 */
#include "ui/device_switch.h"

#include "platform/scene/engine.h"
#include "platform/storage/prefs_store.h"

namespace DeviceSwitches {

namespace {

std::uint64_t changes = 0;

}  // namespace

const char* Key(DeviceSwitch which) {
  switch (which) {
    case DeviceSwitch::Vibration: return "Vibration";
    case DeviceSwitch::KeepScreenAwake: return "KeepScreenAwake";
  }
  return "";
}

// The default of 1 makes a key never written read as on.
bool On(DeviceSwitch which) { return Engine::Current().prefs().GetInt(Key(which), 1) != 0; }

void Set(DeviceSwitch which, bool on) {
  Engine::Current().prefs().SetInt(Key(which), on ? 1 : 0);
  ++changes;
}

std::uint64_t Changes() { return changes; }

void NoteChangedElsewhere() { ++changes; }

}  // namespace DeviceSwitches
