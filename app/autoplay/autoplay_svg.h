#pragma once

#include <string>
#include <utility>
#include <vector>

// Plots for the balancing report as standalone SVG text: a histogram of values, and lines of a value
// over turns. Fixed size, plain axes with a few ticks, no scripts or external references.
namespace autoplay_svg {

// `bins` of equal width over the values' range; 0 for one bin per whole number.
std::string Histogram(const std::string& title, const std::string& xLabel, const std::vector<double>& values, int bins);

struct Series {
  std::string name;
  std::vector<int> values;
  // Lines of one kind share a colour and tell their members apart by the dash.
  int colour = 0;
  int dash = 0;
};
std::string Lines(const std::string& title, const std::string& xLabel, const std::string& yLabel,
                  const std::vector<Series>& series);

}  // namespace autoplay_svg
