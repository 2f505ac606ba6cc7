#include "platform/device/desktop_url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "platform/core/log.h"

extern char** environ;

namespace {

bool StartsWithScheme(const std::string& url, const std::string& scheme) {
  if (url.size() <= scheme.size()) return false;
  return std::equal(scheme.begin(), scheme.end(), url.begin(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

bool IsOpenableUrl(const std::string& url) {
  // Control characters never belong in a link and could confuse the handler.
  if (std::any_of(url.begin(), url.end(), [](char c) { return std::iscntrl(static_cast<unsigned char>(c)); })) {
    return false;
  }
  return StartsWithScheme(url, "http://") || StartsWithScheme(url, "https://") || StartsWithScheme(url, "market://");
}

bool OpenUrlOnDesktop(const std::string& url) {
  if (!IsOpenableUrl(url)) {
    Log::Warning("Refused to open a link that is not http, https or market");
    return false;
  }
  // A short-lived shell starts xdg-open in the background and exits at once; reaping that shell here
  // leaves no zombie, and the opener (now the child of init) is never ours to wait for. The link goes in
  // as an argument, never as shell text.
  std::string shell = "sh";
  std::string command = "-c";
  std::string script = "xdg-open \"$1\" &";
  std::string name = "sh";
  std::string argument = url;
  char* argv[] = {shell.data(), command.data(), script.data(), name.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, "/bin/sh", nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("Could not start xdg-open to open a link");
    return false;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}
