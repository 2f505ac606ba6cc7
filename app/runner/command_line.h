#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The value that follows the option at `at`, moving `at` onto it; none, with the error said, when the
// option is the last word of the command line.
std::optional<std::string> OptionValue(const std::vector<std::string>& args, std::size_t& at, std::string& error);
