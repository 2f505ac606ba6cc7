#pragma once

#include "platform/scene/frame_routine.h"
#include "toolkit/i_module.h"

namespace Velmora {

// The operations the module host calls. The last three may be routines that wait: the host starts them on
// the module and goes on at their first wait.
class IManagerModule : public virtual IModule {
 public:
  virtual bool Initialize() = 0;
  virtual FrameRoutine ProcessWorking() = 0;
  virtual FrameRoutine ProcessUpdate(float delta) = 0;
  virtual FrameRoutine ProcessDelayUpdate() = 0;
};

}  // namespace Velmora
