/*
 * Builds plots as SVG text by joining strings. Both plot functions scan their data for its range,
 * put that into a Frame, then write the header, the axes and the marks in that order, so the marks
 * lie over the axes. Ticks and marks must go through the same Frame to line up. Nothing is kept
 * between calls.
 */
#include "app/autoplay/autoplay_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace autoplay_svg {

namespace {

constexpr double kWidth = 480;
constexpr double kHeight = 300;
constexpr double kLeft = 56;
constexpr double kRight = 16;
constexpr double kTop = 32;
constexpr double kBottom = 44;
const char* const kColours[] = {"#3b6ea8", "#d08a2e", "#4f9a55", "#b04a5a", "#7a5aa6", "#5a8f8f"};

// Works one character at a time, so the ampersand of an entity just written is not escaped again.
// Titles, labels and series names must pass through here, or a '<' in one would break the markup.
std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// Whole values lose their decimal: 5 gives "5", 2.5 gives "2.5". The tolerance absorbs the drift
// from adding tick steps.
std::string Label(double value) {
  char text[32];
  std::snprintf(text, sizeof text, std::fabs(value - std::round(value)) < 1e-9 ? "%.0f" : "%.1f", value);
  return text;
}

std::string Text(double x, double y, const std::string& text, const char* anchor = "middle") {
  return "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\" text-anchor=\"" + anchor + "\">" + Escape(text) +
         "</text>\n";
}

std::string Line(double x1, double y1, double x2, double y2) {
  return "<line x1=\"" + Number(x1) + "\" y1=\"" + Number(y1) + "\" x2=\"" + Number(x2) + "\" y2=\"" + Number(y2) +
         "\" stroke=\"#444\"/>\n";
}

// A round step giving about five ticks over `span`.
double TickStep(double span) {
  if (span <= 0) return 1;
  const double raw = span / 5;
  // A span of 12 gives raw 2.4 and power 1, so the step is 5; a span of 37 gives raw 7.4, past 5,
  // so the step is 10.
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double factor : {1.0, 2.0, 5.0}) {
    if (raw <= factor * power) return factor * power;
  }
  return 10 * power;
}

// Needs xMax above xMin and yMax above 0 for its divisions, which both callers see to. SVG's y
// grows downwards, so Y subtracts from the bottom edge: with yMax 4, Y(1) is 256 - 56 = 200.
struct Frame {
  double xMin, xMax, yMax;
  double X(double x) const { return kLeft + (x - xMin) / (xMax - xMin) * (kWidth - kLeft - kRight); }
  double Y(double y) const { return kHeight - kBottom - y / yMax * (kHeight - kTop - kBottom); }
};

std::string Open(const std::string& title) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Label(kWidth) + "\" height=\"" + Label(kHeight) +
         "\" viewBox=\"0 0 " + Label(kWidth) + " " + Label(kHeight) +
         "\" font-family=\"sans-serif\" font-size=\"11\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n" +
         "<text x=\"" + Number(kWidth / 2) + "\" y=\"18\" text-anchor=\"middle\" font-size=\"13\">" + Escape(title) +
         "</text>\n";
}

// Counts and scores are whole numbers: their ticks are at least 1 apart.
std::string Axes(const Frame& frame, const std::string& xLabel, const std::string& yLabel) {
  std::string out = Line(kLeft, kHeight - kBottom, kWidth - kRight, kHeight - kBottom);
  out += Line(kLeft, kTop, kLeft, kHeight - kBottom);
  const double xStep = std::max(1.0, TickStep(frame.xMax - frame.xMin));
  // Starts at the first multiple of the step inside the range: xMin 2.5 with step 2 starts at 4.
  // The small margin keeps the last tick when rounding puts x just over xMax.
  for (double x = std::ceil(frame.xMin / xStep) * xStep; x <= frame.xMax + 1e-9; x += xStep) {
    out += Line(frame.X(x), kHeight - kBottom, frame.X(x), kHeight - kBottom + 4);
    out += Text(frame.X(x), kHeight - kBottom + 16, Label(x));
  }
  const double yStep = std::max(1.0, TickStep(frame.yMax));
  for (double y = 0; y <= frame.yMax + 1e-9; y += yStep) {
    out += Line(kLeft - 4, frame.Y(y), kLeft, frame.Y(y));
    out += Text(kLeft - 6, frame.Y(y) + 4, Label(y), "end");
  }
  out += Text((kLeft + kWidth - kRight) / 2, kHeight - 8, xLabel);
  out += "<text transform=\"translate(14 " + Number((kTop + kHeight - kBottom) / 2) +
         ") rotate(-90)\" text-anchor=\"middle\">" + Escape(yLabel) + "</text>\n";
  return out;
}

}  // namespace

std::string Histogram(const std::string& title, const std::string& xLabel, const std::vector<double>& values,
                      int bins) {
  double low = values.empty() ? 0 : *std::min_element(values.begin(), values.end());
  double high = values.empty() ? 1 : *std::max_element(values.begin(), values.end());
  if (bins <= 0) {
    // One bar per whole number, centred on it.
    bins = static_cast<int>(high - low) + 1;
    // Values from 3 to 7 make 5 bins over 2.5 to 7.5. The count is taken before low moves.
    low -= 0.5;
    high = low + bins;
  }
  // Equal values with a given bin count would otherwise make the bin width 0.
  if (high <= low) high = low + 1;
  const double width = (high - low) / bins;
  std::vector<int> counts(static_cast<std::size_t>(bins), 0);
  for (double value : values) {
    // The highest value can lie right on the upper edge: 10 in 5 bins over 0 to 10 gives 10 / 2 =
    // 5, which is moved into bin 4.
    const int bin = std::min(bins - 1, static_cast<int>((value - low) / width));
    ++counts[static_cast<std::size_t>(bin)];
  }
  const int most = std::max(1, *std::max_element(counts.begin(), counts.end()));
  const Frame frame{low, high, static_cast<double>(most)};
  std::string out = Open(title) + Axes(frame, xLabel, "games");
  for (int i = 0; i < bins; ++i) {
    const double x0 = frame.X(low + i * width);
    const double x1 = frame.X(low + (i + 1) * width);
    const double y = frame.Y(counts[static_cast<std::size_t>(i)]);
    out += "<rect x=\"" + Number(x0) + "\" y=\"" + Number(y) + "\" width=\"" + Number(std::max(0.0, x1 - x0 - 1)) +
           "\" height=\"" + Number(frame.Y(0) - y) + "\" fill=\"" + kColours[0] + "\"/>\n";
  }
  return out + "</svg>\n";
}

std::string Lines(const std::string& title, const std::string& xLabel, const std::string& yLabel,
                  const std::vector<Series>& series) {
  // Starting both from 1 keeps the frame valid with no series or with zeros alone.
  std::size_t longest = 1;
  int most = 1;
  for (const Series& line : series) {
    longest = std::max(longest, line.values.size());
    for (int value : line.values) most = std::max(most, value);
  }
  const Frame frame{0, static_cast<double>(longest), static_cast<double>(most)};
  std::string out = Open(title) + Axes(frame, xLabel, yLabel);
  for (std::size_t i = 0; i < series.size(); ++i) {
    const char* colour = kColours[series[i].colour % (sizeof kColours / sizeof kColours[0])];
    const char* const dashes[] = {"", " stroke-dasharray=\"6 3\"", " stroke-dasharray=\"2 2\""};
    const char* dash = dashes[series[i].dash % 3];
    std::string points;
    for (std::size_t turn = 0; turn < series[i].values.size(); ++turn) {
      if (turn) points += ' ';
      // The first value belongs to turn 1, so it is plotted at x = 1 and the longest line ends at
      // the right edge.
      points += Number(frame.X(static_cast<double>(turn + 1)));
      points += ',';
      points += Number(frame.Y(series[i].values[turn]));
    }
    out += "<polyline fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"1.5\"" + dash + " points=\"" +
           points + "\"/>\n";
    // The legend sits inside the plot area at the top left, 14 pixels a row, and each key repeats
    // its line's colour and dash.
    const double y = kTop + 4 + 14 * static_cast<double>(i);
    out += "<line x1=\"" + Number(kLeft + 6) + "\" y1=\"" + Number(y + 5) + "\" x2=\"" + Number(kLeft + 20) +
           "\" y2=\"" + Number(y + 5) + "\" stroke=\"" + colour + "\" stroke-width=\"2\"" + dash + "/>\n";
    out += Text(kLeft + 22, y + 9, series[i].name, "start");
  }
  return out + "</svg>\n";
}

}  // namespace autoplay_svg
