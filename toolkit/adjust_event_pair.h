/*
 * Couples an event name with its token; both strings are taken by value and moved in.
 */
#pragma once

#include <string>
#include <utility>

namespace Velmora {

struct AdjustEventPair {
  AdjustEventPair(std::string _eventName, std::string _eventToken)
      : eventName(std::move(_eventName)), eventToken(std::move(_eventToken)) {}

  std::string eventName;
  std::string eventToken;
};

}  // namespace Velmora
