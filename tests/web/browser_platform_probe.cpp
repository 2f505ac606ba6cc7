// A page that exercises the browser's own pieces of the platform, for tests/web/browser_platform.mjs:
// the preferences in the page's storage (counting visits, written only when the page hides or closes),
// the page's events, and the main-loop hook. Each happening is a JSON line on the console.
#include <cstdio>
#include <memory>
#include <string>

#include "platform/web/browser_main_loop.h"
#include "platform/web/browser_page.h"
#include "platform/web/browser_storage.h"
#include "platform/web/page_prefs_store.h"

namespace {

const char* EventName(PageEvent event) {
  switch (event) {
    case PageEvent::Hidden: return "hidden";
    case PageEvent::Shown: return "shown";
    case PageEvent::Closing: return "closing";
    case PageEvent::Back: return "back";
  }
  return "?";
}

}  // namespace

int main() {
  static std::unique_ptr<PagePrefsStore> prefs = std::make_unique<PagePrefsStore>(std::make_unique<BrowserStorage>());
  const int visits = prefs->GetInt("visits") + 1;
  prefs->SetInt("visits", visits);
  std::printf("{\"probe\":\"start\",\"visits\":%d,\"persistent\":%s}\n", visits,
              prefs->persistent() ? "true" : "false");
  BrowserPage::Listen([](PageEvent event) {
    if (event == PageEvent::Hidden || event == PageEvent::Closing) prefs->Flush();
    std::printf("{\"probe\":\"page\",\"event\":\"%s\"}\n", EventName(event));
  });
  RunBrowserMainLoop([frames = 0]() mutable {
    if (++frames == 30) std::printf("{\"probe\":\"frames\",\"count\":%d}\n", frames);
    return true;
  });
  return 0;
}
