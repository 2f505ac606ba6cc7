/*
 * Turns the arguments of play into PlayOptions in one pass from left to right. Each value is
 * checked as it is read, and the first problem ends the parse with its reason in `error`. An
 * option given twice keeps its last value. What depends on two options together is checked after
 * the loop, so their order does not matter.
 */
#include "app/play_options.h"

#include <charconv>
#include <cmath>

#include "app/runner/command_line.h"
#include "platform/core/number_chars.h"

namespace {

// The number must fill the whole text: "12x" stops at the x and is refused, as are an empty text,
// a leading space or plus, and a value too large for Number. An unsigned Number refuses "-1" too.
template <class Number>
bool ParseWhole(const std::string& text, Number& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// As the runner's waits: a day is more than any screenshot needs, and a typo above it would never come.
constexpr double kLatestScreenshotSeconds = 24 * 60 * 60;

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
    // Names are checked before a value is taken, so a mistyped option is reported as unknown and
    // not as lacking its value. It also leaves --after as the only name that can reach the last
    // else: an option added here needs its own branch before that.
    if (arg != "--board" && arg != "--seed" && arg != "--prefs" && arg != "--size" && arg != "--script" &&
        arg != "--screenshot" && arg != "--after") {
      // Only a leading "--" makes it an option, so "-x" is called an unexpected argument.
      error = arg.rfind("--", 0) == 0 ? "unknown option '" + arg + "'" : "unexpected argument '" + arg + "'";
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
      if (text->empty()) {
        error = "--prefs needs a file name";
        return std::nullopt;
      }
      options.prefsFile = *text;
    } else if (arg == "--size") {
      // "1280x720" splits at index 4 into "1280" and "720". Only the first x splits, so
      // "1280x720x2" fails on "720x2". The npos test has to come first, as npos + 1 wraps to 0 and
      // the whole text would be read as the height.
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
      // Written as !(seconds >= 0) so that NaN is refused too; seconds < 0 would be false for it.
      if (ec != std::errc() || end != text->data() + text->size() || !(seconds >= 0) ||
          seconds > kLatestScreenshotSeconds) {
        error = "--after needs seconds from 0 to 86400, not '" + *text + "'";
        return std::nullopt;
      }
      options.screenshotAfter = seconds;
      // screenshotAfter alone cannot tell a given --after from its default, hence the flag.
      // --screenshot without --after is accepted.
      afterGiven = true;
    }
  }
  if (afterGiven && !options.screenshotFile) {
    error = "--after goes with --screenshot";
    return std::nullopt;
  }
  return options;
}
