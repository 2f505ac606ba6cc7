#pragma once

// The player's switches for what the game asks of the phone itself: vibrating (kept under "Vibration") and
// keeping the screen awake while a game is in play ("KeepScreenAwake"); 1 for on, 0 for off, on until the
// player switches one off.
enum class DeviceSwitch { Vibration, KeepScreenAwake };

namespace DeviceSwitches {

const char* Key(DeviceSwitch which);
bool On(DeviceSwitch which);
void Set(DeviceSwitch which, bool on);

}  // namespace DeviceSwitches
