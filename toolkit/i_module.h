#pragma once

namespace Velmora {

// Marks every toolkit component.
class IModule {
 public:
  virtual ~IModule() = default;
};

}  // namespace Velmora
