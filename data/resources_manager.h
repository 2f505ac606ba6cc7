#pragma once

#include <concepts>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/i_table_data.h"
#include "data/table_data_set.h"
#include "platform/core/task.h"
#include "platform/device/asset_load_request.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"
#include "toolkit/tasks_extensions.h"

// A record of a table asset: it parses its own line and names its class (the cache key and file name).
template <class T>
concept TableRecord = std::derived_from<T, ITableData> && std::default_initializable<T> && requires {
  { T::kClassName } -> std::convertible_to<std::string_view>;
};

// Loads tab-separated table assets under "Data/" and keeps one record set per record type for the run.
class ResourcesManager : public SceneComponent {
 public:
  static Ref<ResourcesManager> Instance();

  // The cached set of T, loaded on first request; none (logged) when the asset is missing, and none
  // when the cache holds a set of another record type under the same class name.
  template <TableRecord T>
  static std::shared_ptr<TableDataSetT<T>> GetTableData() {
    const std::string key(T::kClassName);
    if (auto cached = Cached(key)) return std::dynamic_pointer_cast<TableDataSetT<T>>(*cached);
    return LoadTableData<T>(TablePath(key));
  }
  // The same, with the text loaded asynchronously. Overlapping first requests each load and parse;
  // the one that finishes last stays in the cache.
  template <TableRecord T>
  static Task<std::shared_ptr<TableDataSetT<T>>> GetTableDataAsync() {
    const std::string key(T::kClassName);
    if (auto cached = Cached(key)) co_return std::dynamic_pointer_cast<TableDataSetT<T>>(*cached);
    co_return co_await LoadTableDataAsync<T>(TablePath(key));
  }

 private:
  using TableSets = std::map<std::string, std::shared_ptr<TableDataSet>, std::less<>>;

  template <TableRecord T>
  static std::shared_ptr<TableDataSetT<T>> LoadTableData(const std::string& path) {
    return Store<T>(LoadText(path));
  }
  template <TableRecord T>
  static Task<std::shared_ptr<TableDataSetT<T>>> LoadTableDataAsync(std::string path) {
    std::optional<std::string> text = co_await Velmora::TasksExtensions::GetAwaiter(AssetLoadRequest::LoadText(path));
    co_return Store<T>(text);
  }
  // Parses the loaded text (if any) and caches the set under T's class name.
  template <TableRecord T>
  static std::shared_ptr<TableDataSetT<T>> Store(const std::optional<std::string>& text) {
    const std::string key(T::kClassName);
    if (!text) {
      LogMissing(key);
      return nullptr;
    }
    auto set = ParseTableData<T>(*text);
    TableDataSets()[key] = set;
    return set;
  }
  template <TableRecord T>
  static std::shared_ptr<TableDataSetT<T>> ParseTableData(std::string_view text) {
    auto set = std::make_shared<TableDataSetT<T>>();
    for (std::string_view line : RecordLines(text)) {
      T record;
      if (record.ParseData(line, "\t")) set->Add(std::move(record));
    }
    return set;
  }

  // "Data/" + key, where a key beginning with "T" loses that letter (TItem reads Data/Item).
  static std::string TablePath(std::string_view key);
  static std::optional<std::shared_ptr<TableDataSet>> Cached(const std::string& key);
  static std::optional<std::string> LoadText(const std::string& path);
  static void LogMissing(const std::string& key);
  // Lines of the text, trimmed of spaces, without "#" comments.
  static std::vector<std::string_view> RecordLines(std::string_view text);
  // Emptied when the engine shuts down, so every run (and test) starts without cached tables.
  static TableSets& TableDataSets();

  static Ref<ResourcesManager> _instance;
  static TableSets _table_data_sets;
};
