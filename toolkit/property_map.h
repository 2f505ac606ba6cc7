#pragma once

#include <map>
#include <string>
#include <variant>

namespace Velmora {

// One analytics property value: none (std::monostate), int, float, double, text or boolean.
using PropertyValue = std::variant<std::monostate, int, float, double, std::string, bool>;

// Analytics properties by text key. Sorted by key, so every run reports them in the same order.
using PropertyMap = std::map<std::string, PropertyValue>;

}  // namespace Velmora
