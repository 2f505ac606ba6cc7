/*
 * Toggles the stored preference and redraws the icons from it; the sense is inverted, so Reduced()
 * being true shows motionOff.
 */
#include "ui/motion_switch.h"

#include "ui/motion_preference.h"

void MotionSwitch::Start() { ShowState(); }

void MotionSwitch::RemapReferences(ReferenceRemap& remap) { remap.Remap(icons); }

void MotionSwitch::OnEventMotion() {
  MotionPreference::SetReduced(!MotionPreference::Reduced());
  ShowState();
}

void MotionSwitch::ShowState() {
  const bool full = !MotionPreference::Reduced();
  for (const Ref<UIImage>& icon : icons) {
    if (icon) icon->sprite = full ? motionOn : motionOff;
  }
  scene_detail::NoteVisualChange();
}
