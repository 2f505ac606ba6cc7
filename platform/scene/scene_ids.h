#pragma once

#include <cstdint>

// Identity of a scene object or component: a slot index and a serial that is never reused
// in the process, so a handle to something destroyed (even by an earlier engine) never matches.
struct SlotId {
  std::uint32_t index = 0;
  std::uint64_t serial = 0;

  friend bool operator==(SlotId a, SlotId b) = default;
  bool IsSet() const { return serial != 0; }
};

std::uint64_t NextSceneSerial();
