/*
 * Holds the fallback number conversions to the behaviour of std::to_chars and std::from_chars.
 * Printing is compared text for text with the standard result, while reading is checked twice,
 * against a table and against the standard call on the same characters. Error codes and end
 * pointers count as much as the values, since callers use them to find where the text stops.
 */
#include "platform/core/number_chars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

template <class Number>
std::string Standard(Number value) {
  // to_chars writes no terminating zero, so the returned pointer is what marks the end of the
  // text.
  char text[64];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

template <class Number>
std::string Fallback(Number value) {
  char text[64];
  auto [end, error] = FallbackToChars(text, text + sizeof text, value);
  EXPECT_EQ(error, std::errc());
  return std::string(text, end);
}

// The stand-in must print what the standard library prints, byte for byte, for both widths: the browser
// build's output is compared with the desktop's.
TEST(NumberChars, FallbackPrintsTheStandardShortestText) {
  // clang-format off
  const double values[] = {0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 90.0, 90.5, 1.12, 0.2, 100.0, 1e15, 1e16, 1e21, 1e22,
                           123456.0, 1234567.0, 0.0001, 0.00001, 1.5e-7, 3.14159265358979, 2.0 / 3.0, 1e-300,
                           5e-324, 1.7976931348623157e308, 4294967295.0, 16777216.0, 0.3, 120.25, 7e22,
                           std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  for (double value : values) {
    SCOPED_TRACE(value);
    EXPECT_EQ(Fallback(value), Standard(value));
    // The float overload must find the shortest digits for its own width: 0.1f prints as 0.1,
    // although the same value as a double needs many more digits.
    const float narrow = static_cast<float>(value);
    EXPECT_EQ(Fallback(narrow), Standard(narrow));
  }
  // clang-format on
  EXPECT_EQ(Fallback(std::nan("")), "nan");
}

TEST(NumberChars, FallbackReportsATooSmallBuffer) {
  // 0.125 needs five characters and only three fit. On failure the pointer is the end of the
  // buffer, as with std::to_chars.
  char text[3];
  auto result = FallbackToChars(text, text + sizeof text, 0.125);
  EXPECT_EQ(result.ec, std::errc::value_too_large);
  EXPECT_EQ(result.ptr, text + sizeof text);
}

TEST(NumberChars, FallbackReadsAsTheStandardDoes) {
  struct Case {
    std::string text;
    std::errc error;
    std::size_t used;  // characters read
    double value;
  };
  const Case cases[] = {
      {"1.5", std::errc(), 3, 1.5},
      {"-2e3", std::errc(), 4, -2000},
      {".25x", std::errc(), 3, 0.25},
      {"7 ", std::errc(), 1, 7},
      {"inf", std::errc(), 3, std::numeric_limits<double>::infinity()},
      {"0x10", std::errc(), 1, 0},  // no hexadecimal in the general format
      {"+1", std::errc::invalid_argument, 0, -1},
      {" 1", std::errc::invalid_argument, 0, -1},
      {"", std::errc::invalid_argument, 0, -1},
      {"-", std::errc::invalid_argument, 0, -1},
      {"e5", std::errc::invalid_argument, 0, -1},
      {"1e999", std::errc::result_out_of_range, 5, -1},  // the value is left alone
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.text);
    const char* first = test.text.data();
    const char* last = first + test.text.size();
    // No row that succeeds expects -1, so finding it afterwards proves that a failed read left the
    // target alone.
    double fallback = -1;
    auto got = FallbackFromChars(first, last, fallback);
    EXPECT_EQ(got.ec, test.error);
    // Invalid text consumes nothing, but an out-of-range number is still read to its end: 1e999
    // reports 5.
    EXPECT_EQ(static_cast<std::size_t>(got.ptr - first), test.used);
    EXPECT_EQ(fallback, test.value);
    double standard = -1;
    auto expected = std::from_chars(first, last, standard);
    EXPECT_EQ(got.ec, expected.ec);
    EXPECT_EQ(got.ptr, expected.ptr);
    EXPECT_EQ(fallback, standard);
  }
  const std::string tenth = "0.1";
  float narrow = 0;
  EXPECT_EQ(FallbackFromChars(tenth.data(), tenth.data() + tenth.size(), narrow).ec, std::errc());
  EXPECT_EQ(narrow, 0.1f);  // read as a float, not a double narrowed afterwards
}

}  // namespace
