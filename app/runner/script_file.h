#pragma once

#include <optional>
#include <string>

// Why the script named on the command line cannot be played; none when it is a regular file or a pipe.
// A folder would read as an empty script and a device such as /dev/zero as one endless line.
std::optional<std::string> ScriptFileProblem(const std::string& path);
