/*
 * Supplies the untyped half of table loading, while the templates in the header parse and store
 * the records. A miss goes from Cached through TablePath and LoadText to RecordLines. Only text
 * that loaded ends up in the cache, so a missing asset is looked for again on the next request.
 */
#include "data/resources_manager.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/device/asset_store.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

Ref<ResourcesManager> ResourcesManager::_instance;
ResourcesManager::TableSets ResourcesManager::_table_data_sets;

namespace {

std::string_view TrimSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

Ref<ResourcesManager> ResourcesManager::Instance() {
  if (!_instance) {
    SceneObject object = SceneObject::Create("[ResourcesManager]");
    object.MarkPersistent();
    _instance = object.AddComponent<ResourcesManager>();
  }
  return _instance;
}

std::string ResourcesManager::TablePath(std::string_view key) {
  if (!key.empty() && key.front() == 'T') key.remove_prefix(1);
  return "Data/" + std::string(key);
}

std::optional<std::shared_ptr<TableDataSet>> ResourcesManager::Cached(const std::string& key) {
  TableSets& sets = TableDataSets();
  auto found = sets.find(key);
  if (found == sets.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> ResourcesManager::LoadText(const std::string& path) {
  return Engine::Current().assets().LoadText(path);
}

void ResourcesManager::LogMissing(const std::string& key) { Log::Error("Load table " + key + " is error."); }

std::vector<std::string_view> ResourcesManager::RecordLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  // A last line without a line break of its own is read too, rather than lost.
  while (start < text.size()) {
    const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
    const std::string_view line = TrimSpaces(text.substr(start, end - start));
    // The empty test comes first because front() needs a character; blank lines stay in the list
    // and reach ParseData.
    if (line.empty() || line.front() != '#') lines.push_back(line);
    // A \r\n pair counts as one break: in "a\r\nb" end is 1 and the next start is 3.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

ResourcesManager::TableSets& ResourcesManager::TableDataSets() {
  // The cache is reached through this function, so the clearing hook is registered once, before
  // the first set is stored.
  static const bool resetRegistered = [] {
    Engine::RegisterStaticReset([] { _table_data_sets.clear(); });
    return true;
  }();
  (void)resetRegistered;
  return _table_data_sets;
}
