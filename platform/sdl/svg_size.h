#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/math_types.h"

// The size an SVG picture declares on its root element: the width and height of its viewBox, else its
// width and height attributes in pixels, else 100 by 100. Art files are input, so the text is scanned by
// hand, each character once, and nothing in it can throw or recurse.
struct SvgSize {
  // Larger than any picture drawn, small enough that every size computed from it stays finite.
  static constexpr float kLargest = 100000;
  static constexpr float kDefault = 100;

  // The declared size; none, with `problem` said, when the text has no <svg> element or declares a size
  // that is not a number from above 0 to kLargest.
  static std::optional<Vec2> Of(std::string_view svg, std::string& problem);
};
