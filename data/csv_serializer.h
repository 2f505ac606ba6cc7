#pragma once

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// A record CSVSerializer can fill: default-constructible, with a table of its fields in declaration order
// (static const std::vector<CSVSerializer::Field<T>>& CSVFields()).
template <class T>
concept CSVRecord = std::default_initializable<T> && requires {
  T::CSVFields();
};

// Comma-separated text with quoting, parsed into rows of cells and mapped onto the fields of a record
// type by column header, or onto one record from id/value rows. A fault of the text (unterminated
// quote, repeated header or id, a value that does not convert, no header row) is logged as an error
// and fails the whole call with none, so no half-filled records come out.
class CSVSerializer {
 public:
  using Row = std::vector<std::string>;
  using Rows = std::vector<Row>;
  template <class Enum>
  using EnumNames = std::vector<std::pair<std::string, Enum>>;

  // One field of a record: its name and how a cell is written into it.
  template <class Record>
  class Field {
   public:
    template <class Value>
    requires(!std::is_enum_v<Value>) Field(std::string name, Value Record::*member)
        : name_(std::move(name)),
          set_([member](Record& record, std::string_view value) { SetValue(record.*member, value); }) {}
    // Enumerations (and arrays of them) take their enumerators' names from `names`.
    template <class Enum>
    requires std::is_enum_v<Enum> Field(std::string name, Enum Record::*member, EnumNames<Enum> names)
        : name_(std::move(name)), set_([member, names = std::move(names)](Record& record, std::string_view value) {
            SetValue(record.*member, value, &names);
          }) {}
    template <class Enum>
    requires std::is_enum_v<Enum> Field(std::string name, std::vector<Enum> Record::*member, EnumNames<Enum> names)
        : name_(std::move(name)), set_([member, names = std::move(names)](Record& record, std::string_view value) {
            SetValue(record.*member, value, &names);
          }) {}

    const std::string& name() const { return name_; }
    void Set(Record& record, std::string_view value) const { set_(record, value); }

   private:
    std::string name_;
    std::function<void(Record&, std::string_view)> set_;
  };

  // Rows of cells; none (logged) when a quote is not closed.
  static std::optional<Rows> ParseCSV(std::string_view text, char separator = ',');

  // One record per row after the header row, fields matched to columns by header text.
  template <CSVRecord T>
  static std::optional<std::vector<T>> Deserialize(std::string_view text) {
    auto rows = ParseCSV(text);
    if (!rows) return std::nullopt;
    return Deserialize<T>(*rows);
  }
  template <CSVRecord T>
  static std::optional<std::vector<T>> Deserialize(const Rows& rows) {
    return Guarded([&] { return CreateArray<T>(rows); });
  }

  // One record from rows of id and value: the field named by a row's id cell takes its value cell.
  template <CSVRecord T>
  static std::optional<T> DeserializeIdValue(std::string_view text, int id_col = 0, int value_col = 1) {
    auto rows = ParseCSV(text);
    if (!rows) return std::nullopt;
    return DeserializeIdValue<T>(*rows, id_col, value_col);
  }
  template <CSVRecord T>
  static std::optional<T> DeserializeIdValue(const Rows& rows, int id_col = 0, int value_col = 1) {
    return Guarded([&] { return CreateIdValue<T>(rows, id_col, value_col); });
  }

 private:
  // A fault of the text; it fails the public call that met it.
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };
  using ColumnMap = std::map<std::string, std::size_t, std::less<>>;

  template <class Build>
  static auto Guarded(Build build) -> std::optional<decltype(build())> {
    try {
      return build();
    } catch (const Error& e) {
      LogError(e.what());
      return std::nullopt;
    }
  }
  static void LogError(std::string_view message);

  static ColumnMap MapHeader(const Row& header);
  static ColumnMap MapIds(const Rows& rows, std::size_t idCol);
  static void RequireHeader(const Rows& rows);

  template <class T>
  static std::vector<T> CreateArray(const Rows& rows) {
    RequireHeader(rows);
    const ColumnMap map = MapHeader(rows[0]);
    std::vector<T> records;
    records.reserve(rows.size() - 1);
    for (std::size_t r = 1; r < rows.size(); ++r) records.push_back(Create<T>(rows[r], map, r));
    return records;
  }

  template <class T>
  static T Create(const Row& cols, const ColumnMap& map, std::size_t rowIndex) {
    T record;
    for (const auto& field : T::CSVFields()) {
      auto column = map.find(field.name());
      if (column == map.end() || column->second >= cols.size()) continue;
      SetWithContext(record, field, cols[column->second], rowIndex);
    }
    return record;
  }

  template <class T>
  static T CreateIdValue(const Rows& rows, int idCol, int valCol) {
    RequireHeader(rows);
    if (idCol < 0 || valCol < 0) throw Error("negative id or value column");
    const ColumnMap ids = MapIds(rows, static_cast<std::size_t>(idCol));
    const auto valueCol = static_cast<std::size_t>(valCol);
    T record;
    for (const auto& field : T::CSVFields()) {
      auto id = ids.find(field.name());
      if (id == ids.end()) {
        LogMissing(field.name());
        continue;
      }
      const Row& row = rows[id->second];
      if (row.size() > valueCol) SetWithContext(record, field, row[valueCol], id->second);
    }
    return record;
  }
  static void LogMissing(const std::string& fieldName);

  template <class T>
  static void SetWithContext(T& record, const Field<T>& field, std::string_view value, std::size_t rowIndex) {
    try {
      field.Set(record, value);
    } catch (const Error& e) {
      throw Error("row " + std::to_string(rowIndex + 1) + ", field " + field.name() + ": " + e.what());
    }
  }

  // The conversion rules, first match wins: an empty value leaves the field; an array takes the
  // comma-separated pieces; enumerators go by exact name; an integer written with "." is rounded half
  // to even; text is taken as it is; other values convert with fixed (not device-dependent) rules.
  template <class Value, class Enum = int>
  static void SetValue(Value& field, std::string_view value, const EnumNames<Enum>* names = nullptr) {
    if (value.empty()) return;
    if constexpr (IsVector<Value>::value) {
      Value items;
      for (std::string_view piece : SplitAtCommas(value)) {
        items.push_back(Convert<typename Value::value_type>(piece, names));
      }
      field = std::move(items);
    } else {
      field = Convert<Value>(value, names);
    }
  }

  template <class Value, class Enum>
  static Value Convert(std::string_view text, const EnumNames<Enum>* names) {
    if constexpr (std::is_enum_v<Value>) {
      static_assert(std::is_same_v<Value, Enum>, "enumerator names of another type");
      for (const auto& [name, value] : *names) {
        if (name == text) return value;
      }
      throw Error("\"" + std::string(text) + "\" is no enumerator name");
    } else if constexpr (std::is_same_v<Value, bool>) {
      return ParseBool(text);
    } else if constexpr (std::is_integral_v<Value>) {
      static_assert(sizeof(Value) >= 2, "16-, 32- or 64-bit integers only");
      if (text.find('.') != std::string_view::npos) return RoundedInteger<Value>(text);
      return ParseInteger<Value>(text);
    } else if constexpr (std::is_floating_point_v<Value>) {
      static_assert(std::is_same_v<Value, float> || std::is_same_v<Value, double>, "float or double only");
      return ParseFloating<Value>(text);
    } else {
      static_assert(std::is_same_v<Value, std::string>, "unsupported field type");
      return std::string(text);
    }
  }

  template <class I>
  static I RoundedInteger(std::string_view text) {
    const double rounded = RoundHalfToEven(ParseFloating<double>(text));
    // Bounds as doubles: the lowest value is exact, the highest is exclusive (max + 1, a power of two).
    const double lowest = static_cast<double>(std::numeric_limits<I>::min());
    // NOLINTNEXTLINE(bugprone-integer-division): the halving is exact, and keeps max + 1 from overflowing
    const double beyond = static_cast<double>(std::numeric_limits<I>::max() / 2 + 1) * 2.0;
    if (!(rounded >= lowest && rounded < beyond)) throw OutOfRange(text);
    return static_cast<I>(rounded);
  }
  template <class I>
  static I ParseInteger(std::string_view text) {
    if constexpr (std::is_signed_v<I>) {
      const std::int64_t value = ParseSigned(text);
      if (value < std::numeric_limits<I>::min() || value > std::numeric_limits<I>::max()) throw OutOfRange(text);
      return static_cast<I>(value);
    } else {
      const std::uint64_t value = ParseUnsigned(text);
      if (value > std::numeric_limits<I>::max()) throw OutOfRange(text);
      return static_cast<I>(value);
    }
  }
  template <class F>
  static F ParseFloating(std::string_view text);

  static std::vector<std::string_view> SplitAtCommas(std::string_view value);
  static double RoundHalfToEven(double value);
  static bool ParseBool(std::string_view text);
  static std::int64_t ParseSigned(std::string_view text);
  static std::uint64_t ParseUnsigned(std::string_view text);
  static Error OutOfRange(std::string_view text);
  template <class Number>
  static Number Parsed(std::string_view text, const char* kind);

  template <class T>
  struct IsVector : std::false_type {};
  template <class T>
  struct IsVector<std::vector<T>> : std::true_type {};
};

template <>
float CSVSerializer::ParseFloating<float>(std::string_view text);
template <>
double CSVSerializer::ParseFloating<double>(std::string_view text);
