#pragma once

#include "platform/scene/scene_component.h"
#include "toolkit/i_module.h"

namespace Velmora {

// The base of every toolkit component.
class ComponentModule : public SceneComponent, public virtual IModule {
 public:
  // Creation number given by the host (1, 2, 3 ...); -1 until registered.
  int _index = -1;
  // Game time since the host's start call, advanced by every tick.
  float _start_working = 0;
};

}  // namespace Velmora
