#include "platform/scene/component_type.h"

#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace scene_detail {

std::uint32_t ComponentTypeIndex(const std::type_info& type) {
  // Each thread keeps the answers it was given: the shared table is asked once per type and thread.
  thread_local std::unordered_map<const std::type_info*, std::uint32_t> known;
  if (auto found = known.find(&type); found != known.end()) return found->second;
  static std::mutex mutex;
  static std::unordered_map<std::type_index, std::uint32_t> shared;
  std::uint32_t index = 0;
  {
    std::lock_guard lock(mutex);
    index = shared.try_emplace(std::type_index(type), static_cast<std::uint32_t>(shared.size() + 1)).first->second;
  }
  known.emplace(&type, index);
  return index;
}

}  // namespace scene_detail
