#pragma once

#include <string>

#include "platform/scene/frame_routine.h"
#include "toolkit/component_module.h"
#include "toolkit/i_manager_module.h"
#include "toolkit/module_status.h"

namespace Velmora {

// A toolkit module driven by the host: created and initialised once, started once, then ticked about once a
// second and slow-ticked about once a minute for the rest of the app's life.
class ManagerModule : public ComponentModule, public IManagerModule {
 public:
  virtual std::string Name() const = 0;
  virtual std::string TAGName() const = 0;

  // Called once at creation; true when not yet initialised.
  bool Initialize() override;
  // The start call; the base is ready at once. A module that overrides it sets _initialized when ready.
  FrameRoutine ProcessWorking() override;
  FrameRoutine ProcessUpdate(float delta) override;
  FrameRoutine ProcessDelayUpdate() override;

  bool Initialized() const { return _initialized; }

  bool _initialized = false;
  ModuleStatus _update_status = ModuleStatus::None;
};

}  // namespace Velmora
