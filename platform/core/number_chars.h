#pragma once

#include <charconv>
#include <type_traits>

// std::to_chars and std::from_chars for every number type, floating point included where the standard
// library still lacks it (libc++ 13 in the browser build): shortest text that reads back as the same
// value, so both builds print the same bytes.

#if defined(__cpp_lib_to_chars)
inline constexpr bool kStandardFloatChars = true;
#else
inline constexpr bool kStandardFloatChars = false;
#endif

// The stand-ins built on the C library's printf and strtod; used where the standard library has no
// floating-point conversion, and tested against it where it has.
std::to_chars_result FallbackToChars(char* first, char* last, double value);
std::to_chars_result FallbackToChars(char* first, char* last, float value);
std::from_chars_result FallbackFromChars(const char* first, const char* last, double& value);
std::from_chars_result FallbackFromChars(const char* first, const char* last, float& value);

template <class Number>
std::to_chars_result ToChars(char* first, char* last, Number value) {
  if constexpr (std::is_floating_point_v<Number> && !kStandardFloatChars) {
    return FallbackToChars(first, last, value);
  } else {
    return std::to_chars(first, last, value);
  }
}

template <class Number>
std::from_chars_result FromChars(const char* first, const char* last, Number& value) {
  if constexpr (std::is_floating_point_v<Number> && !kStandardFloatChars) {
    return FallbackFromChars(first, last, value);
  } else {
    return std::from_chars(first, last, value);
  }
}
