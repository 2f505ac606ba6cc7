#include <gtest/gtest.h>

#include "platform/device/desktop_url_opener.h"
#include "platform/device/device.h"
#include "platform/headless/headless_engine.h"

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

TEST(DesktopUrlOpenerTest, HeadlessDeviceRecordsTheLinksItIsAskedToOpen) {
  HeadlessEngine headless;
  headless.engine().device().OpenURL("market://details?id=com.example.game");
  ASSERT_EQ(headless.openedUrls().size(), 1u);
  EXPECT_EQ(headless.openedUrls()[0], "market://details?id=com.example.game");
}

}  // namespace
