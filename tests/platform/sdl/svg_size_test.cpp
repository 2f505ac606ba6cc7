/*
 * Checks that a picture's size is read from its SVG text alone. Two tables of SizeCase go through
 * SvgSize::Of, one of texts that must give a size and one of texts that must give none. Of returns
 * an optional size and reports trouble through the string its caller passes in: the first test
 * prints that string on an unexpected refusal, and the second requires it to be filled.
 */
#include "platform/sdl/svg_size.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SizeCase {
  const char* name;
  std::string svg;
  // Stays nullopt in the refusal table, where the test does not read it.
  std::optional<Vec2> size;
};

TEST(SvgSize, ReadsTheRootElementsViewBoxElseItsPixelSizeElseTheDefault) {
  // In the row with signs and exponents the four numbers are -1.5, 2, 125 and 5. The first two
  // must parse but do not count, so the size is 125 by 5.
  const SizeCase cases[] = {
      {"view box", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 200 100"/>)", Vec2{200, 100}},
      {"commas, signs, fractions and exponents", "<svg viewBox='-1.5,+2 , 1.25e2 .5E1'>", Vec2{125, 5}},
      {"after the prolog",
       "<?xml version=\"1.0\"?>\n<!-- viewBox=\"0 0 1 1\" -->\n<!DOCTYPE svg>\n"
       "<svg\n  width=\"10\"\n  viewBox=\"0 0 30 40\">",
       Vec2{30, 40}},
      {"a '>' inside a value", R"(<svg id="a>b" viewBox="0 0 8 9"><svg viewBox="0 0 1 1"/></svg>)", Vec2{8, 9}},
      {"width and height in pixels", R"(<svg width="64px" height=" 32 ">)", Vec2{64, 32}},
      {"width and height in other units", R"(<svg width="100%" height="2cm">)", Vec2{100, 100}},
      {"no size at all", "<svg><rect/></svg>", Vec2{100, 100}},
      {"a nested element's view box is not the picture's", R"(<svg><symbol viewBox="0 0 5 5"/></svg>)", Vec2{100, 100}},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string problem;
    const std::optional<Vec2> size = SvgSize::Of(c.svg, problem);
    // Must be an ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(size) << problem;
    EXPECT_EQ(*size, *c.size);
  }
}

TEST(SvgSize, RefusesWhatDeclaresNoUsableSizeWithoutThrowingOrRecursing) {
  // Far above the largest float, about 3.4e38, and long enough to exhaust the stack of a parser
  // that recurses once per character.
  const std::string hugeNumber(40000, '9');
  // 1e39 is too big for a float, while 100001 fits in one and is still refused as a picture size.
  const SizeCase cases[] = {
      {"empty", "", std::nullopt},
      {"not SVG", "<html viewBox=\"0 0 1 1\">", std::nullopt},
      {"a name that only starts like svg", "<svgx viewBox=\"0 0 1 1\">", std::nullopt},
      {"an unclosed comment", "<!-- <svg viewBox=\"0 0 1 1\">", std::nullopt},
      {"an unclosed tag", "<svg viewBox=\"0 0 1 1\"", std::nullopt},
      {"an unclosed value", "<svg viewBox=\"0 0 1 1>", std::nullopt},
      {"an attribute without a value", "<svg hidden viewBox=\"0 0 1 1\">", std::nullopt},
      {"letters", "<svg viewBox=\"0 0 a b\">", std::nullopt},
      {"three numbers", "<svg viewBox=\"0 0 10\">", std::nullopt},
      {"five numbers", "<svg viewBox=\"0 0 10 10 10\">", std::nullopt},
      {"a zero width", "<svg viewBox=\"0 0 0 10\">", std::nullopt},
      {"a negative height", "<svg viewBox=\"0 0 10 -10\">", std::nullopt},
      {"beyond a float", "<svg viewBox=\"0 0 1e39 10\">", std::nullopt},
      {"beyond the largest picture", "<svg viewBox=\"0 0 100001 10\">", std::nullopt},
      {"not a number", "<svg viewBox=\"0 0 nan 10\">", std::nullopt},
      {"40,000 digits", "<svg viewBox=\"0 0 " + hugeNumber + " 10\">", std::nullopt},
      {"40,000 digits in a width", "<svg width=\"" + hugeNumber + "\" height=\"10\">", std::nullopt},
      {"a zero pixel width", "<svg width=\"0\" height=\"10\">", std::nullopt},
  };
  for (const SizeCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string problem;
    EXPECT_FALSE(SvgSize::Of(c.svg, problem));
    EXPECT_FALSE(problem.empty());
  }
}

}  // namespace
