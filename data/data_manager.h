#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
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

  // A stored member that does not fit its field; `what` says how, never quoting the stored value.
  struct UnreadableMember : std::runtime_error {
    UnreadableMember(const std::string& member, const std::string& problem)
        : std::runtime_error(member + " " + problem) {}
  };

  // One stored member of a record: its JSON name and the member it reads and writes.
  template <class Record>
  class Field {
   public:
    template <class Value>
    Field(std::string name, Value Record::*member)
        : name_(std::move(name)),
          write_([member](const Record& record, Json& value) { value = record.*member; }),
          read_([member](Record& record, const Json& value) { ReadValue(value, record.*member); }) {}

    const std::string& name() const { return name_; }
    void Write(const Record& record, Json& object) const { write_(record, object[name_]); }
    // A member absent from the object leaves the record's value as it is.
    void Read(Record& record, const Json& object) const {
      auto found = object.find(name_);
      if (found == object.end()) return;
      try {
        read_(record, *found);
      } catch (const ValueProblem& problem) {
        throw UnreadableMember(name_, problem.what());
      } catch (const Json::exception&) {
        throw UnreadableMember(name_, "is not of its field's type");
      }
    }

   private:
    std::string name_;
    std::function<void(const Record&, Json&)> write_;
    std::function<void(Record&, const Json&)> read_;
  };

  static Ref<DataManager> Instance();

 private:
  struct ValueProblem : std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  // Numbers must fit the field: a cast of one that does not is undefined or wraps, and true is no number.
  template <class Value>
  static void ReadValue(const Json& value, Value& field) {
    if constexpr (std::is_same_v<Value, bool>) {
      if (!value.is_boolean()) throw ValueProblem("is not true or false");
      field = value.get<bool>();
    } else if constexpr (std::is_integral_v<Value>) {
      using Limits = std::numeric_limits<Value>;
      if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(Limits::max())) throw OutOfRange();
      } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < static_cast<std::int64_t>(Limits::min()) ||
            (number > 0 && static_cast<std::uint64_t>(number) > static_cast<std::uint64_t>(Limits::max()))) {
          throw OutOfRange();
        }
      } else {
        throw ValueProblem("is not a whole number");
      }
      field = value.get<Value>();
    } else if constexpr (std::is_floating_point_v<Value>) {
      if (!value.is_number()) throw ValueProblem("is not a number");
      const double number = value.get<double>();
      if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<Value>::max())) {
        throw OutOfRange();
      }
      field = static_cast<Value>(number);
    } else {
      value.get_to(field);
    }
  }
  static ValueProblem OutOfRange() { return ValueProblem("is out of the range of its field"); }

 public:
  // The record of this run, read from the store on first use. None (with an error line) when the
  // stored text is not a readable record, or when a record of another type was loaded earlier.
  template <SavedRecord T>
  static std::shared_ptr<T> Get() {
    return Instance()->OnLoad<T>();
  }
  template <SavedRecord T>
  std::shared_ptr<T> OnLoad();

  // True once the record is in the store; false (logged) when it could not be written or kept.
  static bool Save() { return Instance()->OnSave(); }
  bool OnSave();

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
