/*
 * Flips the stored switch and then redraws from the store, so the icons show what On() reads back,
 * not what was asked for.
 */
#include "ui/device_switch_button.h"

void DeviceSwitchButton::Start() { ShowState(); }

void DeviceSwitchButton::RemapReferences(ReferenceRemap& remap) { remap.Remap(icons); }

void DeviceSwitchButton::OnEventSwitch() {
  DeviceSwitches::Set(which, !DeviceSwitches::On(which));
  ShowState();
}

void DeviceSwitchButton::ShowState() {
  const bool on = DeviceSwitches::On(which);
  for (const Ref<UIImage>& icon : icons) {
    if (icon) icon->sprite = on ? iconOn : iconOff;
  }
  scene_detail::NoteVisualChange();
}
