/*
 * Turns the arguments of `sim` into SimOptions, stopping at the first fault with a message in
 * `error`. Parse walks the words once and takes the values through OptionValue, which moves the
 * loop's index. ParseDate checks a date against the calendar and converts it with DaysFromCivil,
 * without using the system's time zone. The default start date goes through the same function.
 */
#include "app/runner/sim_options.h"

#include <charconv>
#include <cstdio>
#include <string_view>

#include "app/runner/command_line.h"

namespace {

// Days from 1970-01-01 to a civil date (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // Years are counted from March, so January and February belong to the year before and the leap
  // day falls at the year's end. For 2026-01-01 the year becomes 2025, era 5, year of era 25, day
  // of year 306 and day of era 9437, which gives 5 * 146097 + 9437 - 719468 = 20454 days.
  year -= month <= 2;
  // Division cuts toward zero, so negative years are shifted first to round down to their era.
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

bool ParseNumber(const std::string& text, std::size_t from, std::size_t length, int& out) {
  if (from + length > text.size()) return false;
  const char* begin = text.data() + from;
  auto [end, ec] = std::from_chars(begin, begin + length, out);
  // from_chars stops at the first character that does not fit, so the end is compared as well:
  // "1x" in a two-character field is refused.
  return ec == std::errc() && end == begin + length;
}

// Digits and separators where "YYYY-MM-DDTHH:MM:SS" has them.
bool InDateForm(const std::string& text) {
  // Each 'd' stands for a digit and the other characters for themselves. Parse uses this only to
  // choose between two error messages, not to accept a date.
  static constexpr std::string_view kForm = "dddd-dd-ddTdd:dd:dd";
  if (text.size() != kForm.size()) return false;
  for (std::size_t i = 0; i < kForm.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    if (kForm[i] == 'd' ? !digit : text[i] != kForm[i]) return false;
  }
  return true;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

}  // namespace

std::optional<std::int64_t> SimOptions::ParseDate(const std::string& text) {
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
    return std::nullopt;
  }
  int year, month, day, hour, minute, second;
  if (!ParseNumber(text, 0, 4, year) || !ParseNumber(text, 5, 2, month) || !ParseNumber(text, 8, 2, day) ||
      !ParseNumber(text, 11, 2, hour) || !ParseNumber(text, 14, 2, minute) || !ParseNumber(text, 17, 2, second)) {
    return std::nullopt;
  }
  static const int kDaysInMonth[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return std::nullopt;
  // February gains a day in leap years: 2024-02-29 is accepted and 2026-02-29 is not. Among
  // century years, 2000 is a leap year and 1900 is not.
  int monthDays = kDaysInMonth[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
  if (day < 1 || day > monthDays || hour > 23 || minute > 59 || second > 59) return std::nullopt;
  // For 2026-01-01T09:00:00 this is 20454 * 86400 + 9 * 3600 = 1767258000. The int64_t factors
  // keep the sum in 64 bits.
  return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
         std::int64_t{hour} * 3600 + std::int64_t{minute} * 60 + second;
}

std::optional<SimOptions> SimOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  SimOptions options;
  // Set first, so a --date among the arguments replaces it.
  options.localStartSeconds = *ParseDate(kDefaultDate);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Captures `i` by reference: taking a value moves the loop on, so the value is not read as an
    // option next. An option given twice keeps its last value.
    auto value = [&] { return OptionValue(args, i, error); };
    if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--seed") {
      auto text = value();
      if (!text) return std::nullopt;
      auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), options.seed);
      // The range comes from the 32-bit type: 4294967296 fails with an error code, while "12x"
      // parses but ends early. A minus sign is not accepted for an unsigned number.
      if (ec != std::errc() || end != text->data() + text->size()) {
        error = "--seed needs a whole number from 0 to 4294967295, not '" + *text + "'";
        return std::nullopt;
      }
    } else if (arg == "--prefs") {
      auto text = value();
      if (!text) return std::nullopt;
      if (text->empty()) {
        error = "--prefs needs a file name";
        return std::nullopt;
      }
      options.prefsFile = *text;
    } else if (arg == "--script") {
      auto text = value();
      if (!text) return std::nullopt;
      options.scriptFile = *text;
    } else if (arg == "--date") {
      auto text = value();
      if (!text) return std::nullopt;
      auto seconds = ParseDate(*text);
      // ParseDate returns the same empty result for a malformed text and for an impossible date,
      // so the form is tested again to give the fitting message.
      if (!seconds) {
        // A date in the right form can still name no day of the calendar (February 30) or no time.
        error = InDateForm(*text) ? "--date names no such day or time: '" + *text + "'"
                                  : "--date needs YYYY-MM-DDTHH:MM:SS, not '" + *text + "'";
        return std::nullopt;
      }
      options.localStartSeconds = *seconds;
    } else {
      // The script comes from standard input or --script, so a bare word is no option at all.
      error = arg.rfind("--", 0) == 0 ? "unknown option '" + arg + "'"
                                      : "unexpected argument '" + arg + "' (a script is read with --script FILE)";
      return std::nullopt;
    }
  }
  return options;
}
