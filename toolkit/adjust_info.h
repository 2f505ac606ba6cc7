#pragma once

#include <string>
#include <vector>

#include "toolkit/adjust_event_pair.h"
#include "toolkit/platform.h"

namespace Velmora {

// The Adjust settings of one store platform. Nothing sends to Adjust; the records are carried as authored.
struct AdjustInfo {
  // The eight event names, each with an empty token.
  AdjustInfo(Platform _platform, std::string _token);

  Platform platform;
  // The Adjust app token: configuration, never logged.
  std::string token;
  std::vector<AdjustEventPair> adjustEvents;
};

}  // namespace Velmora
