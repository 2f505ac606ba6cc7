#include "platform/sdl/svg_size.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/core/number_chars.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

using Attributes = std::vector<std::pair<std::string_view, std::string_view>>;

// Where the root element's name begins, past the prolog's declarations, processing instructions and
// comments; none when the text has no element.
std::optional<std::size_t> RootElement(std::string_view svg) {
  std::size_t at = 0;
  while ((at = svg.find('<', at)) != std::string_view::npos) {
    const std::string_view rest = svg.substr(at);
    std::size_t end = std::string_view::npos;
    if (rest.substr(0, 4) == "<!--") {
      end = svg.find("-->", at + 4);
      if (end != std::string_view::npos) end += 2;
    } else if (rest.substr(0, 2) == "<?" || rest.substr(0, 2) == "<!") {
      end = svg.find('>', at);
    } else {
      return at + 1;
    }
    if (end == std::string_view::npos) return std::nullopt;
    at = end + 1;
  }
  return std::nullopt;
}

// The attributes of the start tag whose attribute text begins at `at`, up to its '>'; none when the
// tag is malformed or never closed.
std::optional<Attributes> TagAttributes(std::string_view text, std::size_t at) {
  Attributes attributes;
  for (;;) {
    while (at < text.size() && IsSpace(text[at])) ++at;
    if (at >= text.size()) return std::nullopt;
    if (text[at] == '>' || text.substr(at, 2) == "/>") return attributes;
    const std::size_t nameStart = at;
    while (at < text.size() && !IsSpace(text[at]) && text[at] != '=' && text[at] != '>' && text[at] != '/') ++at;
    const std::string_view name = text.substr(nameStart, at - nameStart);
    while (at < text.size() && IsSpace(text[at])) ++at;
    if (name.empty() || at >= text.size() || text[at] != '=') return std::nullopt;
    ++at;
    while (at < text.size() && IsSpace(text[at])) ++at;
    if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) return std::nullopt;
    const char quote = text[at++];
    const std::size_t end = text.find(quote, at);
    if (end == std::string_view::npos) return std::nullopt;
    attributes.emplace_back(name, text.substr(at, end - at));
    at = end + 1;
  }
}

std::optional<std::string_view> Find(const Attributes& attributes, std::string_view name) {
  for (const auto& [key, value] : attributes) {
    if (key == name) return value;
  }
  return std::nullopt;
}

// Reads one number at `at` (after spaces and at most one comma), moving `at` past it.
std::optional<float> Number(std::string_view text, std::size_t& at) {
  while (at < text.size() && IsSpace(text[at])) ++at;
  if (at < text.size() && text[at] == ',') ++at;
  while (at < text.size() && IsSpace(text[at])) ++at;
  // from_chars takes no leading plus sign, which SVG allows.
  if (at + 1 < text.size() && text[at] == '+' && text[at + 1] != '-') ++at;
  float value = 0;
  const auto [end, ec] = FromChars(text.data() + at, text.data() + text.size(), value);
  if (ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  at = static_cast<std::size_t>(end - text.data());
  return value;
}

bool InRange(float size) { return size > 0 && size <= SvgSize::kLargest; }

// A length without its spaces and any "px": the number in user units, if it is one.
std::string_view Bare(std::string_view length) {
  while (!length.empty() && IsSpace(length.front())) length.remove_prefix(1);
  while (!length.empty() && IsSpace(length.back())) length.remove_suffix(1);
  if (length.size() > 2 && length.substr(length.size() - 2) == "px") length.remove_suffix(2);
  return length;
}

// Other units than user units (%, mm, em) need a context an art file does not have, so such a picture
// takes the default size.
bool InUserUnits(std::string_view length) {
  length = Bare(length);
  return !length.empty() && ((length.back() >= '0' && length.back() <= '9') || length.back() == '.');
}

std::optional<float> Length(std::string_view length) {
  length = Bare(length);
  std::size_t at = 0;
  const std::optional<float> value = Number(length, at);
  if (!value || at != length.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Vec2> SvgSize::Of(std::string_view svg, std::string& problem) {
  const std::optional<std::size_t> root = RootElement(svg);
  const bool named = root && svg.substr(*root, 3) == "svg" && *root + 3 < svg.size() &&
                     (IsSpace(svg[*root + 3]) || svg[*root + 3] == '>' || svg[*root + 3] == '/');
  if (!named) {
    problem = "no <svg> element";
    return std::nullopt;
  }
  const std::optional<Attributes> attributes = TagAttributes(svg, *root + 3);
  if (!attributes) {
    problem = "its <svg> tag is malformed";
    return std::nullopt;
  }
  if (const std::optional<std::string_view> viewBox = Find(*attributes, "viewBox")) {
    std::size_t at = 0;
    float numbers[4] = {};
    for (float& number : numbers) {
      const std::optional<float> read = Number(*viewBox, at);
      if (!read) {
        problem = "its viewBox is not four numbers";
        return std::nullopt;
      }
      number = *read;
    }
    while (at < viewBox->size() && IsSpace((*viewBox)[at])) ++at;
    if (at != viewBox->size()) {
      problem = "its viewBox is not four numbers";
      return std::nullopt;
    }
    if (!InRange(numbers[2]) || !InRange(numbers[3])) {
      problem = "its viewBox has a width or height outside 0 to 100000";
      return std::nullopt;
    }
    return Vec2{numbers[2], numbers[3]};
  }
  const std::optional<std::string_view> widthText = Find(*attributes, "width");
  const std::optional<std::string_view> heightText = Find(*attributes, "height");
  if (!widthText || !heightText || !InUserUnits(*widthText) || !InUserUnits(*heightText)) {
    return Vec2{kDefault, kDefault};
  }
  const std::optional<float> width = Length(*widthText);
  const std::optional<float> height = Length(*heightText);
  if (!width || !height || !InRange(*width) || !InRange(*height)) {
    problem = "its width and height are not sizes from above 0 to 100000 pixels";
    return std::nullopt;
  }
  return Vec2{*width, *height};
}
