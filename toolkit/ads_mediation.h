#pragma once

#include <cstdint>

namespace Velmora {

// The ad mediation network; only GOOGLEADMOB has a network binding.
enum class AdsMediation : std::int32_t { IRONSOURCE = 0, GOOGLEADMOB = 1, APPLOVIN = 2 };

}  // namespace Velmora
