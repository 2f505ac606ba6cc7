#pragma once

#include <stdexcept>

namespace Velmora {

// The failure of a task limited by TasksExtensions::WaitTimeout whose limit ran out first.
class TimeoutError : public std::runtime_error {
 public:
  TimeoutError() : std::runtime_error("The operation has timed out.") {}
};

}  // namespace Velmora
