#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "data/i_data.h"
#include "platform/scene/component_ref.h"
#include "platform/scene/scene_component.h"

// A record DataManager can keep: a class name for its key and a table of its stored members.
template <class T>
concept SavedRecord = std::derived_from<T, IData> && std::default_initializable<T> && requires {
  { T::kClassName } -> std::convertible_to<std::string_view>;
  T::JsonFields();
};

// Keeps the app's one saved record in memory and stores it as JSON text in the preferences, under the
// lowercase of the record's class name. The first load of a run fixes the record type.
class DataManager : public SceneComponent {
 public:
  // Member order is kept, so the stored text lists members as the record declares them.
  using Json = nlohmann::ordered_json;

  // One stored member of a record: its JSON name and the member it reads and writes.
  template <class Record>
  class Field {
   public:
    template <class Value>
    Field(std::string name, Value Record::*member)
        : name_(std::move(name)),
          write_([member](const Record& record, Json& value) { value = record.*member; }),
          read_([member](Record& record, const Json& value) { value.get_to(record.*member); }) {}

    const std::string& name() const { return name_; }
    void Write(const Record& record, Json& object) const { write_(record, object[name_]); }
    // A member absent from the object leaves the record's value as it is.
    void Read(Record& record, const Json& object) const {
      auto found = object.find(name_);
      if (found == object.end()) return;
      try {
        read_(record, *found);
      } catch (const Json::exception& e) {
        throw std::runtime_error("member \"" + name_ + "\": " + e.what());
      }
    }

   private:
    std::string name_;
    std::function<void(const Record&, Json&)> write_;
    std::function<void(Record&, const Json&)> read_;
  };

  static Ref<DataManager> Instance();

  // The record of this run, read from the store on first use. None (with an error line) when the
  // stored text is not a readable record, or when a record of another type was loaded earlier.
  template <SavedRecord T>
  static std::shared_ptr<T> Get() {
    return Instance()->OnLoad<T>();
  }
  template <SavedRecord T>
  std::shared_ptr<T> OnLoad();

  static void Save() { Instance()->OnSave(); }
  void OnSave();

  // Clears the whole preferences store; the record in memory keeps its values.
  static void DeleteAll();

 private:
  // Parses the stored text of `className` and lets `fill` read it; false (logged) when that fails.
  static bool ReadStored(std::string_view className, const std::function<void(const Json&)>& fill);
  static void LogTypeMismatch(std::string_view loaded, std::string_view requested);

  static Ref<DataManager> _instance;
  std::string _name = "_data";
  std::shared_ptr<IData> _data;
  std::function<Json(const IData&)> toJson_;
};

template <SavedRecord T>
std::shared_ptr<T> DataManager::OnLoad() {
  if (!_data) {
    auto record = std::make_shared<T>();
    bool loaded = ReadStored(T::kClassName, [&record](const Json& stored) {
      for (const auto& field : T::JsonFields()) field.Read(*record, stored);
    });
    if (!loaded) return nullptr;
    _name = std::string(T::kClassName);
    _data = record;
    toJson_ = [](const IData& data) {
      Json object = Json::object();
      for (const auto& field : T::JsonFields()) field.Write(static_cast<const T&>(data), object);
      return object;
    };
  }
  auto typed = std::dynamic_pointer_cast<T>(_data);
  if (!typed) LogTypeMismatch(_name, T::kClassName);
  return typed;
}
