#include "platform/core/number_chars.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace {

std::to_chars_result Copy(char* first, char* last, const std::string& text) {
  if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
  // NOLINTNEXTLINE(bugprone-not-null-terminated-result): to_chars writes no terminator
  std::memcpy(first, text.data(), text.size());
  return {first + text.size(), std::errc()};
}

// Shortest round-trip digits of a finite, non-zero value, as printf's "%.*e" writes them: the fewest
// significant digits that read back as the same value.
template <class Number>
void ShortestDigits(Number value, std::string& digits, int& exponent) {
  const int maxDigits = sizeof(Number) == sizeof(float) ? 9 : 17;
  char text[64];
  for (int precision = 1; precision <= maxDigits; ++precision) {
    std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(value));
    const Number back = sizeof(Number) == sizeof(float) ? static_cast<Number>(std::strtof(text, nullptr))
                                                        : static_cast<Number>(std::strtod(text, nullptr));
    if (back == value) break;
  }
  const char* mark = std::strchr(text, 'e');
  digits.clear();
  for (const char* c = text; c != mark; ++c) {
    if (*c >= '0' && *c <= '9') digits += *c;
  }
  exponent = std::atoi(mark + 1);
}

// Fixed or scientific notation, whichever is shorter (fixed on a tie), as std::to_chars chooses.
template <class Number>
std::to_chars_result ShortestToChars(char* first, char* last, Number value) {
  if (std::isnan(value)) return Copy(first, last, std::signbit(value) ? "-nan" : "nan");
  std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return Copy(first, last, sign + "inf");
  if (value == 0) return Copy(first, last, sign + "0");

  std::string digits;
  int exponent = 0;
  ShortestDigits(std::fabs(value), digits, exponent);

  std::string scientific = digits.substr(0, 1);
  if (digits.size() > 1) scientific += "." + digits.substr(1);
  const int magnitude = exponent < 0 ? -exponent : exponent;
  scientific += exponent < 0 ? "e-" : "e+";
  if (magnitude < 10) scientific += '0';
  scientific += std::to_string(magnitude);

  std::string fixed;
  const int whole = exponent + 1;  // digits before the decimal point
  if (whole <= 0) {
    fixed = "0." + std::string(-whole, '0') + digits;
  } else if (static_cast<std::size_t>(whole) >= digits.size()) {
    // A whole number is printed with its exact digits, not the shortest ones padded with zeros
    // (2^32 as a float is "4294967296", not "4294967300"); the length is the same either way.
    char exact[400];
    std::snprintf(exact, sizeof exact, "%.0f", static_cast<double>(std::fabs(value)));
    fixed = exact;
  } else {
    fixed = digits.substr(0, whole) + "." + digits.substr(whole);
  }
  return Copy(first, last, sign + (fixed.size() <= scientific.size() ? fixed : scientific));
}

bool StartsWithNoCase(const char* first, const char* last, const char* word) {
  for (; *word; ++word, ++first) {
    if (first == last || (*first | 0x20) != *word) return false;
  }
  return true;
}

// std::from_chars's general format: an optional minus sign (no plus, no spaces), then decimal digits with
// an optional exponent, or "inf"/"nan"; hexadecimal is not read, so "0x1" reads as 0.
template <class Number>
std::from_chars_result ShortestFromChars(const char* first, const char* last, Number& value) {
  const char* start = first != last && *first == '-' ? first + 1 : first;
  const bool digitFirst = start != last && ((*start >= '0' && *start <= '9') || *start == '.');
  if (!digitFirst && !StartsWithNoCase(start, last, "inf") && !StartsWithNoCase(start, last, "nan")) {
    return {first, std::errc::invalid_argument};
  }
  std::string text(first, last);
  if (start + 1 < last && start[0] == '0' && (start[1] | 0x20) == 'x') text.resize(start + 1 - first);
  errno = 0;
  char* end = nullptr;
  const Number parsed = sizeof(Number) == sizeof(float) ? static_cast<Number>(std::strtof(text.c_str(), &end))
                                                        : static_cast<Number>(std::strtod(text.c_str(), &end));
  if (end == text.c_str()) return {first, std::errc::invalid_argument};
  const char* stop = first + (end - text.c_str());
  if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
  value = parsed;
  return {stop, std::errc()};
}

}  // namespace

std::to_chars_result FallbackToChars(char* first, char* last, double value) {
  return ShortestToChars(first, last, value);
}

std::to_chars_result FallbackToChars(char* first, char* last, float value) {
  return ShortestToChars(first, last, value);
}

std::from_chars_result FallbackFromChars(const char* first, const char* last, double& value) {
  return ShortestFromChars(first, last, value);
}

std::from_chars_result FallbackFromChars(const char* first, const char* last, float& value) {
  return ShortestFromChars(first, last, value);
}
