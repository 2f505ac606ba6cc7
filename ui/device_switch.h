#pragma once

#include <cstdint>

// The player's switches for what the game asks of the phone itself: vibrating (kept under "Vibration") and
// keeping the screen awake while a game is in play ("KeepScreenAwake"); 1 for on, 0 for off, on until the
// player switches one off.
enum class DeviceSwitch { Vibration, KeepScreenAwake };

namespace DeviceSwitches {

const char* Key(DeviceSwitch which);
bool On(DeviceSwitch which);
void Set(DeviceSwitch which, bool on);
// Grows whenever a switch may have changed: set here, or stored by another tab of the page. What keeps a
// switch's value between frames reads it again when this moved, rather than asking the store each frame.
std::uint64_t Changes();
void NoteChangedElsewhere();

}  // namespace DeviceSwitches
