#pragma once

#include <cstdint>

// A number no other texture made in this run has had: a freed texture's address may be taken by the
// next one, its serial never is.
inline std::uint64_t NextTextureSerial() {
  static std::uint64_t last = 0;
  return ++last;
}
