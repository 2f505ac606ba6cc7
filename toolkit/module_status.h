#pragma once

namespace Velmora {

// Where one module is in its current tick call.
enum class ModuleStatus : int { None = 0, Starting = 1, Ended = 2 };

}  // namespace Velmora
