#include "platform/web/browser_page.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

std::function<void(PageEvent)>& Listener() {
  static std::function<void(PageEvent)> listener;
  return listener;
}

// clang-format off
EM_JS(void, shiftstack_page_listen, (), {
  document.addEventListener('visibilitychange', function() {
    _shiftstack_page_event(document.visibilityState === 'hidden' ? 0 : 1);
  });
  window.addEventListener('pagehide', function() { _shiftstack_page_event(2); });
  // The back button leaves the game only when the game lets it: an entry of our own stays on top.
  history.pushState({shiftstack: true}, "");
  window.addEventListener('popstate', function() {
    history.pushState({shiftstack: true}, "");
    _shiftstack_page_event(3);
  });
  window.addEventListener('keydown', function(event) {
    if (event.key === 'Escape') _shiftstack_page_event(3);
  });
});

// An invisible element padded by the insets, made once: CSS gives env() to nothing but style.
EM_JS(void, shiftstack_page_safe_insets, (float* insets), {
  var probe = document.getElementById('shiftstack-safe-insets');
  if (!probe) {
    probe = document.createElement('div');
    probe.id = 'shiftstack-safe-insets';
    probe.style.cssText = 'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
      'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
    document.body.appendChild(probe);
  }
  var style = getComputedStyle(probe);
  var sides = ['paddingTop', 'paddingRight', 'paddingBottom', 'paddingLeft'];
  for (var i = 0; i < 4; ++i) HEAPF32[(insets >> 2) + i] = parseFloat(style[sides[i]]) || 0;
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void shiftstack_page_event(int event) {
  static constexpr PageEvent kEvents[] = {PageEvent::Hidden, PageEvent::Shown, PageEvent::Closing, PageEvent::Back};
  if (event < 0 || event > 3 || !Listener()) return;
  Listener()(kEvents[event]);
}

void BrowserPage::Listen(std::function<void(PageEvent)> listener) {
  const bool first = !Listener();
  Listener() = std::move(listener);
  if (first) shiftstack_page_listen();
}

std::optional<std::string> BrowserPage::AddressParameter(const std::string& name) {
  const bool plain = !name.empty() &&
                     std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
  if (!plain) return std::nullopt;
  // A present parameter comes back behind a '=', so that an empty value is told from none.
  const std::string script = "(function(){var p=new URLSearchParams(location.search);return p.has('" + name +
                             "')?'='+p.get('" + name + "'):'';})()";
  const std::string answer = emscripten_run_script_string(script.c_str());
  if (answer.empty()) return std::nullopt;
  return answer.substr(1);
}

SafeInsets BrowserPage::SafeAreaInsets() {
  float sides[4] = {0, 0, 0, 0};
  shiftstack_page_safe_insets(sides);
  return {sides[0], sides[1], sides[2], sides[3]};
}
