#pragma once

#include <vector>

#include "platform/core/content_id.h"
#include "platform/gui/ui_image.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"
#include "ui/device_switch.h"

// The switch of one DeviceSwitch beside the sound, music and motion switches, on every screen that shows
// them: a press turns it over, and every one of its icons shows the state.
class DeviceSwitchButton : public Component<DeviceSwitchButton> {
 public:
  DeviceSwitch which = DeviceSwitch::Vibration;
  std::vector<Ref<UIImage>> icons;
  SpriteId iconOn;
  SpriteId iconOff;

  void Start() override;
  void RemapReferences(ReferenceRemap& remap) override;

  void OnEventSwitch();
  void ShowState();
};
