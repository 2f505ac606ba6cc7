/*
 * Replaces a file by filling a temporary one in the same directory, where rename can swap it in
 * atomically. Both public functions go through WriteAndRename and differ only in whether it calls
 * fsync before the rename. The first error is kept while the steps go on to the close and cleanup.
 */
#include "platform/core/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <system_error>

namespace {

// 0, or the errno of the first call that failed.
int WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    // Without this, a write that makes no progress would loop forever.
    if (written == 0) return EIO;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

bool WriteAndRename(const std::filesystem::path& path, std::span<const std::string_view> parts, bool flush,
                    std::string& problem) {
  std::filesystem::path temporary = path;
  // The process id keeps processes apart; calls for one path within a process share the name and
  // must not overlap.
  temporary += ".tmp-" + std::to_string(getpid());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    problem = "cannot write " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  int error = 0;
  for (const std::string_view part : parts) {
    if (error == 0) error = WriteAll(fd, part);
  }
  if (error == 0 && flush && fsync(fd) != 0) error = errno;
  // Closes even after a failure, and an earlier error wins over this one.
  if (close(fd) != 0 && error == 0) error = errno;
  std::error_code renamed;
  if (error == 0) std::filesystem::rename(temporary, path, renamed);
  if (error != 0 || renamed) {
    problem = "cannot write " + path.string() + ": " + (renamed ? renamed.message() : std::strerror(error));
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text, std::string& problem) {
  return WriteAndRename(path, std::span(&text, 1), true, problem);
}

bool ReplaceFileAtomically(const std::filesystem::path& path, std::span<const std::string_view> parts,
                           std::string& problem) {
  return WriteAndRename(path, parts, false, problem);
}
