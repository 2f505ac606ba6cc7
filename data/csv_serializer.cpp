/*
 * Turns CSV text into rows of cells and supplies the helpers with which the header's templates
 * fill records. ParseCSV comes first; MapHeader or MapIds then index the rows by name, and the
 * Parse functions convert single values. An unclosed quote is logged and returned as none right
 * here, while later faults are thrown as Error and caught in Guarded, which logs them and returns
 * none.
 */
#include "data/csv_serializer.h"

#include <algorithm>
#include <cassert>
#include <set>
#include <system_error>

#include "platform/core/log.h"
#include "platform/core/number_chars.h"

namespace {

constexpr const char* kTag = "[CSVSerializer] ";

// Letters a to z and digits only, upper case folded: "Item Name" becomes "itemname".
std::string Simplified(std::string_view text) {
  std::string simple;
  for (char c : text) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      simple += c;
    } else if (c >= 'A' && c <= 'Z') {
      simple += static_cast<char>(c - 'A' + 'a');
    }
  }
  return simple;
}

// Number and switch cells may carry spaces around them, as hand-edited tables often do.
std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// A leading "+" is accepted (from_chars does not take it); "+-1" stays invalid.
std::string_view NumberText(std::string_view text) {
  text = TrimBlanks(text);
  // Without the test for "-", "+-1" would lose its plus and be read as -1.
  if (text.size() > 1 && text[0] == '+' && text[1] != '-') text.remove_prefix(1);
  return text;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The whole (trimmed) text must be the number.
template <class Number>
std::errc ParseNumber(std::string_view cell, Number& value) {
  const std::string_view text = NumberText(cell);
  const char* end = text.data() + text.size();
  auto [stop, error] = FromChars(text.data(), end, value);
  // A conversion that stops early is a fault: "12abc" is refused rather than read as 12.
  if (error == std::errc() && (text.empty() || stop != end)) return std::errc::invalid_argument;
  return error;
}

}  // namespace

std::optional<CSVSerializer::Rows> CSVSerializer::ParseCSV(std::string_view text, char separator) {
  assert(separator != '"' && separator != '\r' && separator != '\n' &&
         "the separator cannot be a quote or a line break");
  Rows result;
  Row row;
  std::string cell;
  bool inQuotes = false;
  std::size_t quoteStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool hasNext = i + 1 < text.size();
    const char next = hasNext ? text[i + 1] : '\0';
    if (!inQuotes) {
      if (c == '\r' || c == '\n') {
        // An empty cell at the very end of a line is not stored, so "a,,b" gives three cells but
        // "a," gives one. Blank lines leave no row, which also lets "\r\n" act as one break.
        if (!cell.empty()) row.push_back(std::exchange(cell, {}));
        if (!row.empty()) result.push_back(std::exchange(row, {}));
      } else if (c == separator) {
        row.push_back(std::exchange(cell, {}));
      } else if (c == '"') {
        inQuotes = true;
        quoteStart = i;
      } else {
        cell += c;
      }
    } else if (hasNext && (c == '\\' || c == '"') && next == '"') {
      // Both "" and \" stand for one quote. Testing the pair before the lone quote keeps it from
      // closing the cell.
      cell += '"';
      ++i;
    } else if (hasNext && c == '\\' && next == 'n') {
      cell += '\n';
      ++i;
    } else if (c == '"') {
      // The closing quote stores the cell itself, even an empty one, so a separator right after it
      // is skipped; otherwise "a",b would gain an empty cell between a and b.
      row.push_back(std::exchange(cell, {}));
      inQuotes = false;
      if (hasNext && next == separator) ++i;
    } else {
      cell += c;
    }
  }
  if (inQuotes) {
    // Taking the rest of the text as one cell would hide the fault behind wrong values.
    const std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + quoteStart, '\n'));
    LogError("the quote opened on line " + std::to_string(line) + " is never closed");
    return std::nullopt;
  }
  if (!cell.empty()) row.push_back(std::move(cell));
  if (!row.empty()) result.push_back(std::move(row));
  return result;
}

void CSVSerializer::LogError(std::string_view message) { Log::Error(kTag + std::string(message)); }

// The line names the field and nothing else, as readers of the log expect it.
void CSVSerializer::LogMissing(const std::string& fieldName) { Log::Warning("Miss " + fieldName); }

// Must pass before rows[0] is read and before rows.size() - 1 is computed, which would wrap around
// for no rows.
void CSVSerializer::RequireHeader(const Rows& rows) {
  if (rows.empty()) throw Error("the text has no header row");
}

CSVSerializer::ColumnMap CSVSerializer::MapHeader(const Row& header) {
  ColumnMap map;
  // The map also holds simplified forms, so it cannot tell a repeated header from a clash of
  // forms; this set holds exact texts only.
  std::set<std::string, std::less<>> seen;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string& text = header[i];
    if (!seen.insert(text).second)
      throw Error("the header " + Quoted(text) + " is repeated in column " + std::to_string(i + 1));
    // A header's own text wins over the simplified form of an earlier one.
    map.insert_or_assign(text, i);
    // emplace replaces no entry, so the earliest column keeps a shared form: "Item Name" and
    // "Item-Name" both give "itemname", which stays with the first.
    map.emplace(Simplified(text), i);
  }
  return map;
}

CSVSerializer::ColumnMap CSVSerializer::MapIds(const Rows& rows, std::size_t idCol) {
  ColumnMap ids;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    if (rows[r].size() <= idCol || rows[r][idCol].empty()) continue;
    std::string id = rows[r][idCol];
    // Only trailing spaces go. For an id of spaces alone, npos + 1 wraps to 0 and the whole text
    // is erased.
    id.erase(id.find_last_not_of(' ') + 1);
    if (!ids.emplace(id, r).second)
      throw Error("the id " + Quoted(id) + " is repeated on row " + std::to_string(r + 1));
  }
  return ids;
}

// The pieces are views into the caller's text and must not outlive it. Empty pieces are kept:
// "1,2," gives "1", "2" and an empty one.
std::vector<std::string_view> CSVSerializer::SplitAtCommas(std::string_view value) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t comma = value.find(','); comma != std::string_view::npos; comma = value.find(',', start)) {
    pieces.push_back(value.substr(start, comma - start));
    start = comma + 1;
  }
  pieces.push_back(value.substr(start));
  return pieces;
}

// An exact half is halved, rounded and doubled, which makes the result even: 2.5 becomes 1.25, 1
// and then 2, while 3.5 becomes 1.75, 2 and then 4.
double CSVSerializer::RoundHalfToEven(double value) {
  // std::round takes halves away from zero; an exact half goes to the even neighbour instead.
  if (std::fabs(value - std::trunc(value)) == 0.5) return 2.0 * std::round(value / 2.0);
  return std::round(value);
}

bool CSVSerializer::ParseBool(std::string_view text) {
  const std::string lower = [&] {
    std::string folded(TrimBlanks(text));
    for (char& c : folded) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    return folded;
  }();
  if (lower == "true") return true;
  if (lower == "false") return false;
  throw Error(Quoted(text) + " is neither true nor false");
}

// The body is only in this file, so the header's templates reach it through ParseSigned,
// ParseUnsigned and ParseFloating.
template <class Number>
Number CSVSerializer::Parsed(std::string_view text, const char* kind) {
  Number value{};
  const std::errc error = ParseNumber(text, value);
  if (error == std::errc::result_out_of_range) throw OutOfRange(text);
  if (error != std::errc()) throw Error(Quoted(text) + " is not " + kind);
  return value;
}

// Reads at 64-bit width; ParseInteger in the header then checks the range of the narrower field.
std::int64_t CSVSerializer::ParseSigned(std::string_view text) { return Parsed<std::int64_t>(text, "an integer"); }

std::uint64_t CSVSerializer::ParseUnsigned(std::string_view text) {
  return Parsed<std::uint64_t>(text, "a non-negative integer");
}

CSVSerializer::Error CSVSerializer::OutOfRange(std::string_view text) {
  return Error(Quoted(text) + " is out of range");
}

template <>
float CSVSerializer::ParseFloating<float>(std::string_view text) {
  return Parsed<float>(text, "a number");
}

template <>
double CSVSerializer::ParseFloating<double>(std::string_view text) {
  return Parsed<double>(text, "a number");
}
