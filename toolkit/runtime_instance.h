#pragma once

#include "platform/scene/component_ref.h"
#include "platform/scene/frame_routine.h"
#include "platform/scene/scene_component.h"

namespace Velmora {

// The persistent component that the toolkit's helper routines run on, so they survive scene changes and
// need no component of the caller's. Made on first use; made again if its object was destroyed.
class RuntimeInstance : public SceneComponent {
 public:
  static Ref<RuntimeInstance> _instance;

  static Ref<RuntimeInstance> Instance();
  static RoutineHandle ProcessAsync(FrameRoutine routine);
  RoutineHandle OnProcessAsync(FrameRoutine routine);
};

}  // namespace Velmora
