/*
 * Asks the file system about the script's path and turns a failed lookup or an unsuitable kind of
 * file into a message.
 */
#include "app/runner/script_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

std::optional<std::string> ScriptFileProblem(const std::string& path) {
  struct stat status {};
  // stat follows symbolic links, so a link to a regular file passes.
  if (stat(path.c_str(), &status) != 0) return "cannot read the script '" + path + "': " + std::strerror(errno);
  if (S_ISDIR(status.st_mode)) return "the script '" + path + "' is a folder, not a file";
  if (!S_ISREG(status.st_mode) && !S_ISFIFO(status.st_mode)) {
    return "the script '" + path + "' is neither a regular file nor a pipe";
  }
  return std::nullopt;
}
