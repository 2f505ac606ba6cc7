/*
 * Checks which links may be opened, how the desktop opener is started, and that a headless device
 * only records links. The desktop test puts a small script named xdg-open first on PATH, which
 * writes its argument to a file the test waits for. It then checks that the process has no
 * leftover children and can still wait for new ones.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/device/desktop_url_opener.h"
#include "platform/device/device.h"
#include "platform/headless/headless_engine.h"
#include "tests/kit/scoped_env.h"
#include "tests/kit/temp_dir.h"
#include "tests/kit/test_services.h"

// POSIX leaves this declaration to the program; posix_spawnp below passes it on so that the child
// inherits the environment.
extern char** environ;

namespace {

TEST(DesktopUrlOpenerTest, OnlyWebAndStoreLinksMayBeOpened) {
  struct Case {
    const char* url;
    bool openable;
  };
  const Case cases[] = {
      {"https://example.com/privacy", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"market://details?id=com.example.game", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"https://", false},
      {"", false},
      {"https://example.com/\nrm -rf", false},
      {"ftp://example.com", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsOpenableUrl(c.url), c.openable) << c.url;
}

TEST(DesktopUrlOpenerTest, RefusedLinksStartNothing) { EXPECT_FALSE(OpenUrlOnDesktop("file:///etc/passwd")); }

// A stand-in opener on PATH records the link it was given; the program's own children can still be waited
// for afterwards, and the opener leaves none of its own behind.
TEST(DesktopUrlOpenerTest, OpenerRunsDetachedAndLaterChildrenCanStillBeWaitedFor) {
  TempDir dir;
  const std::filesystem::path opened = dir.path() / "opened";
  {
    // The inner block closes the stream, so the script is complete and no longer open for writing
    // when it is run.
    std::ofstream fake(dir.path() / "xdg-open");
    // The script writes to a .tmp name and then renames it, so once the file exists its text is
    // complete.
    fake << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened.string() << ".tmp' && mv '" << opened.string() << ".tmp' '"
         << opened.string() << "'\n";
  }
  std::filesystem::permissions(dir.path() / "xdg-open", std::filesystem::perms::owner_all);
  // The folder comes first so that the script is found before an installed opener; the system
  // folders stay because it calls mv.
  ScopedEnv path("PATH", dir.path().string() + ":/usr/bin:/bin");

  // A shell would split or expand the space, semicolon and $(true), so an exact match shows that
  // the link travels as one plain argument.
  const std::string link = "https://example.com/a b;$(true)";
  ASSERT_TRUE(OpenUrlOnDesktop(link));
  // Waits up to 500 times 10 ms, five seconds, because the opener runs detached.
  for (int i = 0; i < 500 && !std::filesystem::exists(opened); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream in(opened);
  std::string received((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(received, link);

  int status = 0;
  // With WNOHANG, 0 would mean a child still running; -1 with ECHILD means there are no children
  // at all.
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1) << "a child of the opener was left unreaped";
  EXPECT_EQ(errno, ECHILD);

  struct sigaction current {};
  sigaction(SIGCHLD, nullptr, &current);
  // Ignoring SIGCHLD would make the system reap children by itself, and the waitpid for the child
  // below would fail.
  EXPECT_NE(current.sa_handler, SIG_IGN);
  std::string program = "true";
  char* argv[] = {program.data(), nullptr};
  pid_t child = 0;
  ASSERT_EQ(posix_spawnp(&child, "true", nullptr, nullptr, argv, environ), 0);
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(DesktopUrlOpenerTest, HeadlessDeviceRecordsTheLinksItIsAskedToOpen) {
  HeadlessEngine headless{TestServices()};
  headless.engine().device().OpenURL("market://details?id=com.example.game");
  ASSERT_EQ(headless.openedUrls().size(), 1u);
  EXPECT_EQ(headless.openedUrls()[0], "market://details?id=com.example.game");
}

}  // namespace
