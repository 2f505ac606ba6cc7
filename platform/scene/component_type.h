#pragma once

#include <cstdint>
#include <typeinfo>

namespace scene_detail {

// A small number for each most-derived component type, the same in every thread, given out in the
// order the types are first seen; 0 is never given.
std::uint32_t ComponentTypeIndex(const std::type_info& type);

}  // namespace scene_detail
