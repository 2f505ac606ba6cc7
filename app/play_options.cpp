#include "app/play_options.h"

#include <charconv>
#include <cmath>

#include "app/runner/command_line.h"
#include "platform/core/number_chars.h"

namespace {

template <class Number>
bool ParseWhole(const std::string& text, Number& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

std::optional<PlayOptions> PlayOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  PlayOptions options;
  bool afterGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&] { return OptionValue(args, i, error); };
    if (arg == "--fullscreen") {
      options.fullscreen = true;
      continue;
    }
    if (arg != "--board" && arg != "--seed" && arg != "--prefs" && arg != "--size" && arg != "--script" &&
        arg != "--screenshot" && arg != "--after") {
      error = "unknown option '" + arg + "'";
      return std::nullopt;
    }
    const std::optional<std::string> text = value();
    if (!text) return std::nullopt;
    if (arg == "--board") {
      if (*text != "small" && *text != "large") {
        error = "--board needs small or large, not '" + *text + "'";
        return std::nullopt;
      }
      options.board = *text == "small" ? Board::Small : Board::Large;
    } else if (arg == "--seed") {
      std::uint32_t seed = 0;
      if (!ParseWhole(*text, seed)) {
        error = "--seed needs a whole number from 0 to 4294967295, not '" + *text + "'";
        return std::nullopt;
      }
      options.seed = seed;
    } else if (arg == "--prefs") {
      options.prefsFile = *text;
    } else if (arg == "--size") {
      const std::size_t x = text->find('x');
      int width = 0;
      int height = 0;
      if (x == std::string::npos || !ParseWhole(text->substr(0, x), width) ||
          !ParseWhole(text->substr(x + 1), height) || width < 64 || height < 64 || width > 16384 || height > 16384) {
        error = "--size needs WIDTHxHEIGHT, each from 64 to 16384, not '" + *text + "'";
        return std::nullopt;
      }
      options.width = width;
      options.height = height;
    } else if (arg == "--script") {
      options.scriptFile = *text;
    } else if (arg == "--screenshot") {
      options.screenshotFile = *text;
    } else {
      double seconds = 0;
      auto [end, ec] = FromChars(text->data(), text->data() + text->size(), seconds);
      if (ec != std::errc() || end != text->data() + text->size() || !std::isfinite(seconds) || seconds < 0) {
        error = "--after needs seconds (0 or more), not '" + *text + "'";
        return std::nullopt;
      }
      options.screenshotAfter = seconds;
      afterGiven = true;
    }
  }
  if (afterGiven && !options.screenshotFile) {
    error = "--after goes with --screenshot";
    return std::nullopt;
  }
  return options;
}
