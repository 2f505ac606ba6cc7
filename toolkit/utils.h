#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component_ref.h"
#include "platform/scene/scene_object.h"
#include "toolkit/property_map.h"

namespace Velmora {

class Utils {
 public:
  // The object's component of type T, or a new T added to it when it has none.
  template <class T>
  static Ref<T> FindComponent(SceneObject object) {
    return object.FindOrAddComponent<T>();
  }

  // MD5 of the UTF-8 bytes of `text` as 32 upper-case hexadecimal digits.
  static std::string HashMD5String(std::string_view text);

  // Alternating keys and values to a table. An odd count gives none; a key that is not text (none
  // included) or that repeats throws std::invalid_argument.
  static std::optional<PropertyMap> HashArgs(const std::vector<PropertyValue>& args);
};

}  // namespace Velmora
