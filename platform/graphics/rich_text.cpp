/*
 * Cuts markup into runs at each pair of < and >. Text goes through one helper that joins
 * neighbours, so a dropped tag leaves no seam, while an image run separates the text on its two
 * sides.
 */
#include "platform/graphics/rich_text.h"

namespace {

// The image name of a sprite tag's body (between < and >), or empty when it is another tag.
std::string SpriteName(std::string_view tag) {
  constexpr std::string_view kByName = "sprite name=";
  constexpr std::string_view kByIndex = "sprite=";
  std::string_view value;
  if (tag.substr(0, kByName.size()) == kByName) {
    value = tag.substr(kByName.size());
  } else if (tag.substr(0, kByIndex.size()) == kByIndex) {
    value = tag.substr(kByIndex.size());
  } else {
    return {};
  }
  // The size check keeps a lone quote from matching itself as both ends.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return std::string(value);
}

}  // namespace

std::vector<RichRun> ParseRichText(std::string_view markup) {
  std::vector<RichRun> runs;
  auto addText = [&runs](std::string_view text) {
    if (text.empty()) return;
    // Text after a dropped tag continues the last text run: "a<b>b</b>c" gives the single run
    // "abc".
    if (!runs.empty() && !runs.back().image) {
      runs.back().text += text;
    } else {
      runs.push_back({false, std::string(text)});
    }
  };
  std::size_t at = 0;
  while (at < markup.size()) {
    const std::size_t open = markup.find('<', at);
    const std::size_t close = open == std::string_view::npos ? open : markup.find('>', open);
    // A < that is never closed is no tag, so the rest is kept as text, bracket included.
    if (close == std::string_view::npos) {
      addText(markup.substr(at));
      break;
    }
    addText(markup.substr(at, open - at));
    std::string name = SpriteName(markup.substr(open + 1, close - open - 1));
    // A sprite tag with an empty name is dropped like an unknown tag.
    if (!name.empty()) runs.push_back({true, std::move(name)});
    at = close + 1;
  }
  return runs;
}
