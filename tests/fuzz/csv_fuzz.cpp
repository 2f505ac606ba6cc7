// Table text from a file: the CSV parser with both separators and both record mappings.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/csv_serializer.h"
#include "platform/core/log.h"

namespace {

enum class Kind { Small, Large };

// Has a field of each kind of value the mapping is tried with: text, integers of several widths,
// floating point, a flag, an enum and lists.
struct Row {
  std::string name;
  int count = 0;
  std::int16_t small = 0;
  std::int64_t big = 0;
  float weight = 0;
  double precise = 0;
  bool rare = false;
  Kind kind = Kind::Small;
  std::vector<int> levels;
  std::vector<Kind> kinds;

  // Both statics are built on the first call and shared by all later inputs. The two enum fields
  // carry the name table as well, which ties the words "Small" and "Large" to their values.
  static const std::vector<CSVSerializer::Field<Row>>& CSVFields() {
    static const CSVSerializer::EnumNames<Kind> names = {{"Small", Kind::Small}, {"Large", Kind::Large}};
    static const std::vector<CSVSerializer::Field<Row>> fields = {
        {"name", &Row::name},     {"count", &Row::count},        {"small", &Row::small}, {"big", &Row::big},
        {"weight", &Row::weight}, {"precise", &Row::precise},    {"rare", &Row::rare},   {"kind", &Row::kind, names},
        {"levels", &Row::levels}, {"kinds", &Row::kinds, names},
    };
    return fields;
  }
};

}  // namespace

// The results are dropped, since only a crash, an escaping exception or a sanitizer report counts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    Log::SetStderrEnabled(false);
    return true;
  }();
  (void)quiet;
  // The input has no terminating zero, so its length has to come from size.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CSVSerializer::ParseCSV(text, '\t');
  CSVSerializer::Deserialize<Row>(text);
  CSVSerializer::DeserializeIdValue<Row>(text);
  return 0;
}
