#pragma once

#include <string>
#include <string_view>
#include <vector>

// Rich text as runs of plain text and inline images: <sprite name="N"> and <sprite=N> become an image
// run named N; other tags are dropped, their text kept.
struct RichRun {
  bool image = false;
  std::string text;

  friend bool operator==(const RichRun& a, const RichRun& b) = default;
};

std::vector<RichRun> ParseRichText(std::string_view markup);
