#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "data/i_table_data.h"

// A set of table records reached without knowing their type.
class TableDataSet {
 public:
  virtual ~TableDataSet() = default;

  virtual int count() const = 0;
  virtual const ITableData* Contains(int id) const = 0;
  // An index outside the set throws std::out_of_range.
  virtual const ITableData& At(int index) const = 0;
};

// The records of one table, in file order.
template <class T>
requires std::derived_from<T, ITableData> && std::default_initializable<T>
class TableDataSetT : public TableDataSet {
 public:
  std::vector<T> data;

  int count() const override { return static_cast<int>(data.size()); }
  void Add(T value) { data.push_back(std::move(value)); }

  // The first record with this id, or none.
  const T* Get(int id) const {
    for (const T& record : data) {
      if (record.Id() == id) return &record;
    }
    return nullptr;
  }
  const T* Contains(int id) const override { return Get(id); }
  const T& At(int index) const override { return data.at(static_cast<std::size_t>(index)); }
  // Unlike At, an index outside the set gives none.
  const T* operator[](int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return &data[static_cast<std::size_t>(index)];
  }

  // None when this set is empty; otherwise a new set of the matching records, in order (possibly empty).
  std::shared_ptr<TableDataSetT> Any(const std::function<bool(const T&)>& predicate) const {
    if (data.empty()) return nullptr;
    auto matching = std::make_shared<TableDataSetT>();
    for (const T& record : data) {
      if (predicate(record)) matching->Add(record);
    }
    return matching;
  }
};
