#pragma once

#include <cstdint>

namespace Velmora {

// Carried by each unit-id record; informative only.
enum class AdSettingUnitPriority : std::int32_t { None = 0, Low = 1, Medium = 2, High = 3 };

}  // namespace Velmora
