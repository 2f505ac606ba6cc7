/*
 * Fetches the word after an option and leaves the caller's index on it, so the caller's loop goes
 * past it.
 */
#include "app/runner/command_line.h"

std::optional<std::string> OptionValue(const std::vector<std::string>& args, std::size_t& at, std::string& error) {
  if (at + 1 >= args.size()) {
    error = args[at] + " needs a value";
    return std::nullopt;
  }
  return args[++at];
}
